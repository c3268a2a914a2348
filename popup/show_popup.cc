// The popup window's entry points on the application object, which owns it.
#include "browser_app/browser_app.h"
#include "popup/dlg_pop.h"
#include "shell/korvo_dlg.h"

void BrowserApp::ShowPopup(int width, int height, const CString& url, const CString& title) {
  if (!popup_dialog_) popup_dialog_ = new CDlgPop(main_dialog_);
  popup_dialog_->RetireWindow();
  popup_dialog_->Create(IDD_DIALOG_POP, main_dialog_);
  popup_dialog_->SetupPopup(width, height, url, title);
  popup_dialog_->ShowWindow(SW_SHOW);
}

void BrowserApp::ClosePopup() {
  if (!popup_dialog_) return;
  CefRefPtr<PopupClientHandler> client = popup_dialog_->m_client;
  if (!client || !client->GetBrowserWindow()) return;
  // Only the browser closes; the window stays as it is.
  PostMessageW(client->GetBrowserWindow(), WM_CLOSE, 0, 0);
}
