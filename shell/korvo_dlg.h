// The main window: borderless, over the work area, filled by the main browser.
#pragma once

#include "resources/resource.h"
#include "shell/about_dlg.h"
#include "win/afxwin.h"

class CKorvoDlg : public CDialogEx {
 public:
  CKorvoDlg();

  enum { IDD = IDD_KORVO_DIALOG };

 protected:
  BOOL OnInitDialog() override;

  // X11 has no painting of minimised windows and no drag icon: the window
  // manager shows the window's icon itself, so those handlers are left out.
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);
  DECLARE_MESSAGE_MAP()

 private:
  // The application icon, shared by the module; never destroyed.
  HICON m_hIcon;
  // The About box while it is open: a second request raises it.
  CAboutDlg* m_pAboutDlg = nullptr;
};
