#include "cef/qt/download_tracker.h"

#include <QDir>
#include <QWebEngineDownloadRequest>

#include "cef/qt/download_item_callback.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

DownloadTracker::DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request)
    : QObject(request), browser_(browser), request_(request) {
  clock_.start();
  connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this,
          &DownloadTracker::ReportChange);
  connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this,
          &DownloadTracker::ReportChange);
  connect(request, &QWebEngineDownloadRequest::stateChanged, this, &DownloadTracker::ReportChange);
}

CefRefPtr<CefDownloadItem> DownloadTracker::Snapshot() { return new DownloadItem(CurrentState()); }

DownloadState DownloadTracker::CurrentState() {
  const QWebEngineDownloadRequest::DownloadState state = request_->state();
  DownloadState item;
  item.in_progress = state == QWebEngineDownloadRequest::DownloadInProgress;
  item.complete = state == QWebEngineDownloadRequest::DownloadCompleted;
  item.canceled = state == QWebEngineDownloadRequest::DownloadCancelled;
  item.received = request_->receivedBytes();
  item.total = request_->totalBytes();
  // A finished download has received all there was, known or not.
  if (item.complete && item.total < 0) item.total = item.received;
  if (item.total > 0)
    item.percent = int(item.received * 100 / item.total);
  else if (item.total == 0)
    item.percent = item.complete ? 100 : 0;
  speed_.Add(clock_.elapsed(), item.received);
  item.speed = item.in_progress ? speed_.BytesPerSecond() : 0;
  if (state != QWebEngineDownloadRequest::DownloadRequested)
    item.full_path = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
  item.url = request_->url().toString();
  item.suggested_name = request_->suggestedFileName();
  return item;
}

void DownloadTracker::ReportChange() {
  REQUIRE_UI_THREAD();
  const DownloadState state = CurrentState();
  if (last_reported_ == state) return;
  last_reported_ = state;
  if (CefRefPtr<CefDownloadHandler> handler = browser_->DownloadHandler())
    handler->OnDownloadUpdated(browser_.get(), new DownloadItem(state),
                               new DownloadItemCallback(request_));
}

}  // namespace korvo::cef
