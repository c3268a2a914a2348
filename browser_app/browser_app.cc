#include "browser_app/browser_app.h"

#include <cstdio>

#include "client/main_client_handler.h"
#include "popup/dlg_pop.h"
#include "shell/korvo_dlg.h"
#include "shell/module_directory.h"

BrowserApp* g_browserApp = nullptr;

BrowserApp::BrowserApp() { g_browserApp = this; }

BrowserApp::~BrowserApp() {
  if (main_dialog_) {
    main_dialog_->DestroyWindow();
    delete main_dialog_;
    main_dialog_ = nullptr;
  }
  if (popup_dialog_) {
    popup_dialog_->DestroyWindow();
    delete popup_dialog_;
    popup_dialog_ = nullptr;
  }
}

void BrowserApp::OnContextInitialized() {
  CefRefPtr<MainClientHandler> client(new MainClientHandler);

  CefBrowserSettings browser_settings;
  browser_settings.size = sizeof(browser_settings);
  CefWindowInfo window_info;

  RECT work_area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);

  main_dialog_ = new CKorvoDlg;
  main_dialog_->Create(IDD_KORVO_DIALOG, nullptr);
  // Always the screen origin, whatever the work area's own origin.
  main_dialog_->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, work_area.right - work_area.left,
                             work_area.bottom - work_area.top, 0);
  main_dialog_->ShowWindow(SW_SHOW);

  RECT client_rect{};
  main_dialog_->GetClientRect(&client_rect);
  window_info.parent_window = main_dialog_->GetSafeHwnd();
  window_info.x = 0;
  window_info.y = 0;
  window_info.width = client_rect.right - client_rect.left;
  window_info.height = client_rect.bottom - client_rect.top;
  window_info.style = WS_CHILD | WS_VISIBLE;

  CefBrowserHost::CreateBrowser(window_info, client.get(), StartPageAddress(), browser_settings,
                                nullptr);
}

void BrowserApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {
  std::printf("OnBeforeChildProcessLaunch:%s\n", "ffff");
  std::fflush(stdout);
}
