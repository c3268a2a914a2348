/*
 * Settles where a download goes within the engine's signal. The request's page leads to a browser
 * and its handler, the handler answers through a callback object, and that answer becomes the
 * request's folder and name or a cancel.
 */
#include "cef/qt/download_router.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "cef/qt/before_download_callback.h"
#include "cef/qt/download_tracker.h"
#include "cef/qt/engine.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

DownloadRouter::DownloadRouter(QWebEngineProfile* profile, Engine* engine)
    : QObject(engine), engine_(engine) {
  connect(profile, &QWebEngineProfile::downloadRequested, this,
          &DownloadRouter::OnDownloadRequested);
}

void DownloadRouter::OnDownloadRequested(QWebEngineDownloadRequest* request) {
  REQUIRE_UI_THREAD();
  CefRefPtr<Browser> browser = engine_->BrowserForPage(request->page());
  CefRefPtr<CefDownloadHandler> handler = browser ? browser->DownloadHandler() : nullptr;
  // Nobody to ask where it goes: nothing is saved.
  if (!handler) {
    request->cancel();
    return;
  }
  // Made before the handler is asked, since the handler receives the tracker's snapshot.
  auto* tracker = new DownloadTracker(browser, request);
  const QString default_path =
      QDir(request->downloadDirectory()).filePath(request->downloadFileName());
  CefRefPtr<BeforeDownloadCallback> callback =
      new BeforeDownloadCallback(browser->view(), default_path);
  handler->OnBeforeDownload(browser.get(), tracker->Snapshot(),
                            FromQString(request->suggestedFileName()), callback.get());
  // Read right after OnBeforeDownload returns; no path means the download is cancelled.
  const std::optional<QString> path = callback->Finish();
  if (!path) {
    request->cancel();
    return;
  }
  // The engine takes folder and name apart: "D:/files/a.zip" becomes "D:/files" and "a.zip". Both
  // must be set before accept(), after which they can no longer change.
  const QFileInfo target(*path);
  request->setDownloadDirectory(target.absolutePath());
  request->setDownloadFileName(target.fileName());
  request->accept();
}

}  // namespace korvo::cef
