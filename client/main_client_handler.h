// The client of the main browser: records it, refuses new windows, and ends
// the run when the main browser has closed.
#pragma once

#include "client/client_handler.h"

class MainClientHandler : public ClientHandler {
 public:
  MainClientHandler();
  ~MainClientHandler() override;

  // CefLifeSpanHandler methods:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // The main browser, null until it has been created; kept after it closed.
  CefRefPtr<CefBrowser> GetMainBrowser() const { return main_browser_; }
  // The main browser's own window, null until it has been created.
  CefWindowHandle GetBrowserWindow() const { return browser_window_; }

 private:
  // The browser created last with this client.
  CefRefPtr<CefBrowser> main_browser_;
  CefWindowHandle browser_window_ = nullptr;

  IMPLEMENT_REFCOUNTING(MainClientHandler);
};

// The one MainClientHandler, or null before it is made and after it is gone.
extern MainClientHandler* g_mainClientHandler;
