#include "cef/qt/download_tracker.h"

#include <QDir>
#include <QTimer>
#include <QWebEngineDownloadRequest>

#include "cef/qt/download_item_callback.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

DownloadTracker::DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request)
    : QObject(request), browser_(browser), request_(request) {
  clock_.start();
  // One engine update changes several values, each with its own signal: they
  // are reported together once the update is over.
  connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this,
          &DownloadTracker::ScheduleReport);
  connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this,
          &DownloadTracker::ScheduleReport);
  connect(request, &QWebEngineDownloadRequest::stateChanged, this,
          &DownloadTracker::ScheduleReport);
}

CefRefPtr<CefDownloadItem> DownloadTracker::Snapshot() const {
  return new DownloadItem(CurrentState());
}

DownloadState DownloadTracker::CurrentState() const {
  const QWebEngineDownloadRequest::DownloadState state = request_->state();
  DownloadState item;
  item.in_progress = state == QWebEngineDownloadRequest::DownloadInProgress;
  item.complete = state == QWebEngineDownloadRequest::DownloadCompleted;
  item.canceled = state == QWebEngineDownloadRequest::DownloadCancelled;
  item.received = request_->receivedBytes();
  // While it runs, the engine gives 0 (or -1) for a size it does not know; a
  // finished download has received all there was, known or not.
  const qint64 total = request_->totalBytes();
  if (total > 0)
    item.total = total;
  else if (item.complete)
    item.total = item.received;
  if (item.total > 0)
    item.percent = int(item.received * 100 / item.total);
  else if (item.complete)
    item.percent = 100;
  item.speed = item.in_progress ? speed_.BytesPerSecond() : 0;
  if (state != QWebEngineDownloadRequest::DownloadRequested)
    item.full_path = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
  item.url = request_->url().toString();
  item.suggested_name = request_->suggestedFileName();
  return item;
}

void DownloadTracker::ScheduleReport() {
  if (report_scheduled_) return;
  report_scheduled_ = true;
  QTimer::singleShot(0, this, &DownloadTracker::ReportChange);
}

void DownloadTracker::ReportChange() {
  REQUIRE_UI_THREAD();
  report_scheduled_ = false;
  speed_.Add(clock_.elapsed(), request_->receivedBytes());
  const DownloadState state = CurrentState();
  // Started, but nothing known yet: the first report comes with the first
  // data, and with the size when the server sent one.
  if (state.in_progress && state.received == 0 && state.total < 0) return;
  if (last_reported_ == state) return;
  last_reported_ = state;
  if (CefRefPtr<CefDownloadHandler> handler = browser_->DownloadHandler())
    handler->OnDownloadUpdated(browser_.get(), new DownloadItem(state),
                               new DownloadItemCallback(request_));
}

}  // namespace korvo::cef
