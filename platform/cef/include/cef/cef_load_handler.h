#pragma once

#include "cef/cef_base.h"
#include "cef/cef_browser.h"
#include "cef/cef_types.h"

// Loads of a browser's frames. Called on the main thread.
class CefLoadHandler : public virtual CefBase {
 public:
  using ErrorCode = cef_errorcode_t;

  virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                                    bool canGoForward) {}
  virtual void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {}
  // A load finished; an HTTP error status is a finished load.
  virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         int httpStatusCode) {}
  // A load failed with Chromium's net error code and text (-3 when aborted).
  virtual void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           ErrorCode errorCode, const CefString& errorText,
                           const CefString& failedUrl) {}
};
