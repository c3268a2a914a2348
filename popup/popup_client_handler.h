// The client of the popup's browser: keeps new windows inside the popup,
// turns full screen into a maximised popup without caption, and never ends
// the run.
#pragma once

#include "client/client_handler.h"

class PopupClientHandler : public ClientHandler {
 public:
  // CefDisplayHandler methods:
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;

  // CefLifeSpanHandler methods:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // The own window of the browser created last, null until it exists; kept
  // after the browser closed (a dead handle does nothing).
  CefWindowHandle GetBrowserWindow() const { return browser_window_; }
  // Whether a browser of this client has come and gone.
  bool HasClosedBrowser() const { return browser_closed_; }

 private:
  CefWindowHandle browser_window_ = nullptr;
  bool browser_closed_ = false;

  IMPLEMENT_REFCOUNTING(PopupClientHandler);
};
