// Lets a download handler cancel a running download.
#pragma once

#include <QPointer>
#include <QWebEngineDownloadRequest>

#include "cef/cef_download_handler.h"

namespace korvo::cef {

// Does nothing once the engine has dropped the download. Main thread only.
class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallback(QWebEngineDownloadRequest* request);

  // CefDownloadItemCallback methods:
  void Cancel() override;

 private:
  const QPointer<QWebEngineDownloadRequest> request_;

  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

}  // namespace korvo::cef
