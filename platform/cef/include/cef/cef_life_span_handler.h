#pragma once

#include "cef/cef_base.h"
#include "cef/cef_browser.h"
#include "cef/cef_types.h"

class CefClient;

// A browser's life. Called on the main thread.
class CefLifeSpanHandler : public virtual CefBase {
 public:
  // A page asked for a new window. This runtime opens no popup browsers: the
  // request is dropped whatever the answer, so clients answer true.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             const CefString& target_url, const CefString& target_frame_name,
                             cef_window_open_disposition_t target_disposition, bool user_gesture,
                             const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                             CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                             bool* no_javascript_access) {
    return false;
  }
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}
  // False lets the close go ahead.
  virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }
  // The last call for a browser; its view goes right after.
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};
