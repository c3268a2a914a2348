#pragma once

#include "cef/cef_base.h"
#include "cef/cef_browser.h"
#include "cef/cef_download_item.h"

class CefBeforeDownloadCallback : public virtual CefBase {
 public:
  // Starts the download at the path; with show_dialog the user first picks
  // the place in a save dialog, proposed at the path. Cancelling the dialog
  // cancels the download.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

class CefDownloadItemCallback : public virtual CefBase {
 public:
  virtual void Cancel() = 0;
};

// Downloads started in a browser. Called on the main thread.
class CefDownloadHandler : public virtual CefBase {
 public:
  // A download is about to start; call Continue now or it is cancelled.
  virtual void OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefDownloadItem> download_item,
                                const CefString& suggested_name,
                                CefRefPtr<CefBeforeDownloadCallback> callback) = 0;
  // Progress, completion, cancellation or interruption.
  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefDownloadItem> download_item,
                                 CefRefPtr<CefDownloadItemCallback> callback) {}
};
