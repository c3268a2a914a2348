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
#include <vector>

#include "cef/cef_app.h"

class QWebEngineProfile;
class QWebEngineView;

namespace korvo::cef {

class Browser;
class Downloads;

// "zh-cn" -> "zh-CN", "en_us" -> "en-US", "fr" -> "fr"; empty stays empty.
QString ChromiumLocale(const QString& locale);

// The text for QTWEBENGINE_CHROMIUM_FLAGS: the existing flags, then the
// switches ("--name" or "--name=value"), then --single-process when asked,
// then --lang=<locale> when one is given. Values holding blanks are quoted.
QByteArray ChromiumFlags(const QByteArray& existing, const std::vector<CefString>& switches,
                         bool single_process, const QString& locale);

// cache_path, made when missing, if it is a writable folder; else empty.
QString UsableProfileFolder(const QString& cache_path);

// The folder to keep the profile in: cache_path when usable (a program run
// from its own folder, such as the build folder); else the folder of the same
// name in the user's data folder, $XDG_DATA_HOME/korvo/ (an installed
// program's folder is not the user's to write); else empty (Qt's own place).
QString ProfileFolder(const QString& cache_path);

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
  bool ending() const { return ending_; }

 private:
  // Stops the loads under way and waits (a bounded time) until they ended: a
  // page torn down mid-load can keep Chromium from shutting down.
  void StopLoads();
  // Waits (a bounded time) until every page's first navigation has begun.
  // Until then Chromium is still setting up the page's renderer with this
  // thread, and tearing the page down would wait for that renderer forever.
  void LetFirstNavigationsBegin();
  // Has every page leave its document, as a browser closing it would, and
  // waits (a bounded time) until they have: their unload handlers run, and
  // what they store reaches the engine before the teardown. Left to the
  // teardown, they run too late on a busy machine.
  void UnloadPages();
  // Closes every browser without telling its client, deletes every view still
  // there (their pages with them), then the profile.
  void ReleasePagesAndProfile();
  // Whether the pages' thread runs their scripts: a page with a document
  // answers a script of the runtime's own within a moment.
  bool PagesAnswer();
  // The process's end work (TerminateProcess, a termination signal): no
  // client or page code runs, and what pages stored reaches the disk.
  // Returns whether Qt WebEngine's own end may follow.
  bool EndWithProcess();

  const CefRefPtr<CefApp> app_;
  const bool single_process_;
  QWebEngineProfile* const profile_;       // owned; deleted after the views
  Downloads* const downloads_;             // child of this; deleted before the profile
  QList<CefRefPtr<Browser>> browsers_;     // open browsers (owned refs)
  QList<QPointer<QWebEngineView>> views_;  // every view made, deleted at the end
  QSet<qint64> announced_pids_;            // render processes already announced
  int last_browser_id_ = 0;
  bool ending_ = false;
};

}  // namespace korvo::cef
