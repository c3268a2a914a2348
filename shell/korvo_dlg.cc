#include "shell/korvo_dlg.h"

#include "client/main_client_handler.h"
#include "shell/instance_marker.h"

namespace {

// The main window's title. Fixed: users find the program by it in the
// desktop's window list, and scripts find its window by name.
constexpr wchar_t kMainWindowTitle[] = L"Merovan";

}  // namespace

CKorvoDlg::CKorvoDlg() : CDialogEx(IDD_KORVO_DIALOG, nullptr) {
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

BEGIN_MESSAGE_MAP(CKorvoDlg, CDialogEx)
ON_WM_SYSCOMMAND()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

BOOL CKorvoDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetPropW(m_hWnd, kMarkerName, MarkerValueHandle());
  AddAboutEntry(this);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  SetWindowText(kMainWindowTitle);
  return TRUE;
}

void CKorvoDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    // The command also comes from a second start (korvo --about) while the
    // box is open: one box at a time.
    if (m_pAboutDlg) {
      ::SetForegroundWindow(m_pAboutDlg->GetSafeHwnd());
      return;
    }
    CAboutDlg about;
    m_pAboutDlg = &about;
    about.DoModal();
    m_pAboutDlg = nullptr;
    return;
  }
  Default();
}

void CKorvoDlg::OnDestroy() {
  Default();
  RemovePropW(m_hWnd, kMarkerName);
}

void CKorvoDlg::OnClose() {
  ShowWindow(SW_HIDE);
  if (g_mainClientHandler && g_mainClientHandler->GetBrowserWindow())
    PostMessageW(g_mainClientHandler->GetBrowserWindow(), WM_CLOSE, 0, 0);
  // Closing the main window ends the program at once: the process's end
  // hides the windows and writes what pages stored without running any more
  // of the program, so the close request above is never processed.
  TerminateProcess(GetCurrentProcess(), 0);
}

void CKorvoDlg::OnSize(UINT nType, int cx, int cy) {
  Default();
  if (g_mainClientHandler && g_mainClientHandler->GetBrowserWindow())
    MoveWindow(g_mainClientHandler->GetBrowserWindow(), 0, 0, cx, cy, TRUE);
}

void CKorvoDlg::OnSettingChange(UINT uFlags, LPCWSTR lpszSection) {
  if (uFlags != SPI_SETWORKAREA) return;
  // A panel came or went, or the screen changed size: cover the work area as
  // it is now, as at start. OnSize fits the browser.
  RECT work_area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0)) return;
  SetWindowPos(nullptr, work_area.left, work_area.top, work_area.right - work_area.left,
               work_area.bottom - work_area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
