#include "shell/korvo_dlg.h"

#include "client/main_client_handler.h"
#include "shell/about_dlg.h"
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
    CAboutDlg about;
    about.DoModal();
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
  // Closing the main window ends the program at once; the runtime is not shut
  // down and the close request above is never processed.
  TerminateProcess(GetCurrentProcess(), 0);
}

void CKorvoDlg::OnSize(UINT nType, int cx, int cy) {
  Default();
  if (g_mainClientHandler && g_mainClientHandler->GetBrowserWindow())
    MoveWindow(g_mainClientHandler->GetBrowserWindow(), 0, 0, cx, cy, TRUE);
}
