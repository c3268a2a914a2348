// The engine behind the CEF API: the switches handed to Chromium, the one
// persistent profile, the live browsers and the application object, from
// CefInitialize to CefShutdown. The process functions of cef_app.h are
// implemented in engine.cc.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "cef/cef_app.h"
#include "qt/app_folder.h"

class QWebEngineProfile;
class QWebEngineView;

namespace korvo::cef {

class Browser;
class Downloads;
class EngineEnd;

// "zh-cn" -> "zh-CN", "en_us" -> "en-US", "fr" -> "fr"; empty stays empty.
QString ChromiumLocale(const QString& locale);

// The text for QTWEBENGINE_CHROMIUM_FLAGS: the existing flags, then the
// switches ("--name" or "--name=value"), then --single-process when asked,
// then --lang=<locale> when one is given. Values holding blanks are quoted.
QByteArray ChromiumFlags(const QByteArray& existing, const std::vector<CefString>& switches,
                         bool single_process, const QString& locale);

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

  QWebEngineProfile* profile() const { return profile_; }
  // The web app's folder, which plain paths of the shell's loads name.
  AppFolder& app_folder() { return app_folder_; }

  int NextBrowserId() { return ++last_browser_id_; }
  // Tracks an open browser and its view (the view until it is deleted).
  void AddBrowser(CefRefPtr<Browser> browser, QWebEngineView* view);
  // The browser stops being open (it closed): the save dialogs of its
  // downloads are answered as cancelled.
  void RemoveBrowser(Browser* browser);

  // Tells the browser process handler about a render process once per pid.
  void AnnounceRenderProcess(qint64 pid);

  // Whether the engine is shutting down or the process ending: posted work
  // no longer runs.
  bool ending() const;
  // The process's end has come to the engine.
  void BeginEnding() { ending_ = true; }

  const QList<CefRefPtr<Browser>>& browsers() const { return browsers_; }
  Downloads* downloads() const { return downloads_; }

  // Closes every browser without telling its client, deletes every view still
  // there (their pages with them), then the profile.
  void ReleasePagesAndProfile();

 private:
  // Stops the loads under way and waits (a bounded time) until they ended: a
  // page torn down mid-load can keep Chromium from shutting down.
  void StopLoads();

  const CefRefPtr<CefApp> app_;
  const bool single_process_;
  QWebEngineProfile* const profile_;       // owned; deleted after the views
  Downloads* const downloads_;             // child of this; deleted before the profile
  QList<CefRefPtr<Browser>> browsers_;     // open browsers (owned refs)
  QList<QPointer<QWebEngineView>> views_;  // every view made, deleted at the end
  QSet<qint64> announced_pids_;            // render processes already announced
  std::unique_ptr<EngineEnd> end_;         // the engine's part in the process's end
  AppFolder app_folder_;                   // outlives the profile, which serves it
  int last_browser_id_ = 0;
  bool ending_ = false;
};

}  // namespace korvo::cef
