#include "popup/popup_client_handler.h"

#include "client/diagnostic_line.h"
#include "win/afxwin.h"

void PopupClientHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  // The window recorded last is the one whose popup changes.
  HWND popup_window = browser_window_ ? GetParent(browser_window_) : nullptr;
  if (!popup_window) return;
  CWnd* popup = CWnd::FromHandle(popup_window);
  if (fullscreen) {
    popup->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    popup->ShowWindow(SW_SHOWMAXIMIZED);
  } else {
    popup->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
    popup->ShowWindow(SW_RESTORE);
  }
}

bool PopupClientHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                       const CefString& target_url,
                                       const CefString& target_frame_name,
                                       cef_window_open_disposition_t target_disposition,
                                       bool user_gesture, const CefPopupFeatures& popupFeatures,
                                       CefWindowInfo& windowInfo, CefRefPtr<CefClient>& client,
                                       CefBrowserSettings& settings, bool* no_javascript_access) {
  PrintDiagnosticLine(kBeforePopupStart);
  // A new window or tab opens in the popup itself.
  if (IsNewWindowDisposition(target_disposition))
    browser->GetMainFrame()->LoadURL(target_url);
  else
    PrintDiagnosticLine(kBeforePopupEnd);
  return true;
}

void PopupClientHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  browser_window_ = browser->GetHost()->GetWindowHandle();
  browser_list_.push_back(browser);
  // The popup may have taken its final size (shown, framed by the window
  // manager) before its browser was announced, and OnSize could not fit a
  // browser it did not know: the page fills the client area from now on.
  RECT client{};
  if (GetClientRect(GetParent(browser_window_), &client))
    MoveWindow(browser_window_, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
}

void PopupClientHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  RemoveFromBrowserList(browser);
  // A copy: the popup may stop the report from inside it.
  if (const std::function<void()> on_browser_closed = on_browser_closed_) on_browser_closed();
}
