/*
 * Passes a cancel on to the engine's request through a QPointer, which becomes null when the
 * request is deleted.
 */
#include "cef/qt/download_item_callback.h"

#include "cef/qt/thread_check.h"

namespace korvo::cef {

DownloadItemCallback::DownloadItemCallback(QWebEngineDownloadRequest* request)
    : request_(request) {}

void DownloadItemCallback::Cancel() {
  REQUIRE_UI_THREAD();
  if (request_) request_->cancel();
}

}  // namespace korvo::cef
