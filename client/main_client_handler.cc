/*
 * Ties the length of the run to the browsers of one client. OnAfterCreated adds each browser to
 * browser_list_, OnBeforeClose takes it out again, and an empty list ends the message loop. The
 * constructor and destructor publish and withdraw the object through g_mainClientHandler.
 */
#include "client/main_client_handler.h"

#include "cef/cef_app.h"
#include "client/diagnostic_line.h"

MainClientHandler* g_mainClientHandler = nullptr;

MainClientHandler::MainClientHandler() { g_mainClientHandler = this; }

MainClientHandler::~MainClientHandler() {
  browser_window_ = nullptr;
  // Cleared so that code testing the global sees null instead of a pointer to a destroyed object.
  g_mainClientHandler = nullptr;
}

bool MainClientHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      const CefString& target_url,
                                      const CefString& target_frame_name,
                                      cef_window_open_disposition_t target_disposition,
                                      bool user_gesture, const CefPopupFeatures& popupFeatures,
                                      CefWindowInfo& windowInfo, CefRefPtr<CefClient>& client,
                                      CefBrowserSettings& settings, bool* no_javascript_access) {
  PrintDiagnosticLine(kBeforePopupStart);
  if (!IsNewWindowDisposition(target_disposition)) PrintDiagnosticLine(kBeforePopupEnd);
  // The main browser never opens a new window.
  return true;
}

void MainClientHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  main_browser_ = browser;
  browser_window_ = browser->GetHost()->GetWindowHandle();
  browser_list_.push_back(browser);
}

void MainClientHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  // The removal has to come before the test: with one browser open the list must drop from one to
  // none here, or the loop would not quit.
  RemoveFromBrowserList(browser);
  // The last browser of the main client has closed: the run ends.
  if (browser_list_.empty()) CefQuitMessageLoop();
}
