// The popup window: a captioned window owned by the main window, showing one
// page in a browser of its own.
#pragma once

#include <vector>

#include "popup/popup_client_handler.h"
#include "resources/resource.h"
#include "win/afxwin.h"

class CDlgPop : public CDialog {
  DECLARE_DYNAMIC(CDlgPop)

 public:
  explicit CDlgPop(CWnd* parent);
  ~CDlgPop() override;

  enum { IDD = IDD_DIALOG_POP };

  // Each popup gets a new window, whose life is Open -> Retired (hidden, its
  // browser asked to close, which answers the page's open dialogs) ->
  // Destroyed (once that browser has gone; at once while its browser is
  // still being created), so a long run does not pile up windows.
  void RetireWindow();
  // Sizes (outer size), titles and centres the new window and starts its
  // browser on the address with a new client.
  void SetupPopup(int width, int height, const CString& url, const CString& title);

  // The client of the current window's browser; replaced by every set-up.
  CefRefPtr<PopupClientHandler> m_client;

 protected:
  BOOL OnInitDialog() override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  struct RetiredWindow {
    HWND window;
    CefRefPtr<PopupClientHandler> client;
  };
  void DestroyWindowsOfClosedBrowsers();

  int m_width = 0;
  int m_height = 0;
  CString m_url;
  // Earlier windows waiting for their browser to close.
  std::vector<RetiredWindow> retired_windows_;
};
