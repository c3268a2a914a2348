// What the main browser's client and the popup's client share: the handler
// table, the browser list, the load callbacks and the download callbacks.
// They differ in their display and life-span callbacks.
#pragma once

#include <list>

#include "cef/cef_client.h"

// The dispositions of a request for a new window or tab, as opposed to other
// uses of a link.
inline bool IsNewWindowDisposition(cef_window_open_disposition_t disposition) {
  return disposition >= WOD_NEW_FOREGROUND_TAB && disposition <= WOD_NEW_WINDOW;
}

class ClientHandler : public CefClient,
                      public CefDisplayHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefDownloadHandler {
 public:
  // CefClient methods:
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }

  // CefLifeSpanHandler methods:
  bool DoClose(CefRefPtr<CefBrowser> browser) override { return false; }

  // CefLoadHandler methods:
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // CefDownloadHandler methods:
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override;

 protected:
  // Drops the first entry that is the closing browser, if any.
  void RemoveFromBrowserList(CefRefPtr<CefBrowser> browser);

  // One reference per browser created with this client and not yet closed,
  // in order of creation. Only touched on the main thread.
  std::list<CefRefPtr<CefBrowser>> browser_list_;
};
