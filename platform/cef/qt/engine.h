// The runtime behind the CEF API: the profile, the live browsers and the
// application object, from CefInitialize to CefShutdown.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include "cef/cef_app.h"

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace korvo::cef {

class Browser;
class DownloadRouter;

// One per process, made by CefInitialize and deleted by CefShutdown. Used on
// the main thread only.
class Engine : public QObject {
 public:
  // Takes ownership of the profile.
  Engine(CefRefPtr<CefApp> app, bool single_process, QWebEngineProfile* profile);
  // Stops loads, closes every browser without telling its client, deletes
  // every view still there (their pages with them), then the profile, and
  // lets Chromium finish tearing them down.
  ~Engine() override;

  // The engine between CefInitialize and CefShutdown, else null.
  static Engine* Get();

  CefRefPtr<CefApp> app() const { return app_; }
  bool single_process() const { return single_process_; }
  QWebEngineProfile* profile() const { return profile_; }

  // Puts the registered extensions into every frame of every page.
  void InstallBridgeScript();

  int NextBrowserId() { return ++last_browser_id_; }
  // Tracks an open browser and its view (the view until it is deleted).
  void AddBrowser(CefRefPtr<Browser> browser, QWebEngineView* view);
  // The browser stops being open (it closed).
  void RemoveBrowser(Browser* browser);
  // The open browser showing the page, or null.
  CefRefPtr<Browser> BrowserForPage(const QWebEnginePage* page) const;

  // Tells the browser process handler about a render process once per pid.
  void AnnounceRenderProcess(qint64 pid);

 private:
  // Stops the loads under way and waits (a bounded time) until they ended: a
  // page torn down mid-load can keep Chromium from shutting down.
  void StopLoads();
  // Closes every browser without telling its client, deletes every view still
  // there (their pages with them), then the profile.
  void ReleasePagesAndProfile();
  // The process's end work (TerminateProcess, a termination signal): no
  // client or page code runs, and what pages stored reaches the disk.
  void EndWithProcess();

  const CefRefPtr<CefApp> app_;
  const bool single_process_;
  QWebEngineProfile* const profile_;       // owned; deleted after the views
  DownloadRouter* const downloads_;        // child of this; deleted before the profile
  QList<CefRefPtr<Browser>> browsers_;     // open browsers (owned refs)
  QList<QPointer<QWebEngineView>> views_;  // every view made, deleted at the end
  QSet<qint64> announced_pids_;
  int last_browser_id_ = 0;
};

}  // namespace korvo::cef
