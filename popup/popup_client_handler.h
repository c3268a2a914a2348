// The client of the popup's browser: keeps new windows inside the popup,
// turns full screen into a maximised popup without caption, and never ends
// the run.
#pragma once

#include <functional>
#include <utility>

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
  // Called at the end of OnBeforeClose, once the browser has gone; null
  // stops it.
  void SetBrowserClosedCallback(std::function<void()> callback) {
    on_browser_closed_ = std::move(callback);
  }

 private:
  CefWindowHandle browser_window_ = nullptr;
  std::function<void()> on_browser_closed_;

  IMPLEMENT_REFCOUNTING(PopupClientHandler);
};
