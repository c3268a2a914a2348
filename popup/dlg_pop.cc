#include "popup/dlg_pop.h"

#include "popup/close_notification.h"

IMPLEMENT_DYNAMIC(CDlgPop, CDialog)

CDlgPop::CDlgPop(CWnd* parent) : CDialog(IDD_DIALOG_POP, parent) {}

CDlgPop::~CDlgPop() {
  for (const RetiredWindow& retired : retired_windows_) ::DestroyWindow(retired.window);
}

BEGIN_MESSAGE_MAP(CDlgPop, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CDlgPop::OnInitDialog() {
  CDialog::OnInitDialog();
  return TRUE;
}

void CDlgPop::RetireWindow() {
  DestroyWindowsOfClosedBrowsers();
  if (!m_hWnd) return;
  // A browser not announced yet cannot be asked to close, nor would anyone
  // ask later: the window goes now and takes the browser's view with it.
  if (!m_client || !m_client->GetBrowserWindow()) {
    DestroyWindow();
    return;
  }
  ShowWindow(SW_HIDE);
  PostMessageW(m_client->GetBrowserWindow(), WM_CLOSE, 0, 0);
  retired_windows_.push_back({Detach(), m_client});
}

void CDlgPop::DestroyWindowsOfClosedBrowsers() {
  for (auto retired = retired_windows_.begin(); retired != retired_windows_.end();) {
    if (retired->client && !retired->client->HasClosedBrowser()) {
      ++retired;
      continue;
    }
    ::DestroyWindow(retired->window);
    retired = retired_windows_.erase(retired);
  }
}

void CDlgPop::SetupPopup(int width, int height, const CString& url, const CString& title) {
  m_width = width;
  m_height = height;
  m_url = url;
  // Shown by the caller once the browser's view is in it: a window shown
  // empty is made anew when the view joins, which costs the popup's page
  // about a tenth of its load time.
  SetWindowPos(&CWnd::wndNoTopMost, 0, 0, m_width, m_height, SWP_NOMOVE);
  SetWindowText(title);
  m_client = new PopupClientHandler;
  CenterWindow();

  CefBrowserSettings browser_settings;
  browser_settings.size = sizeof(browser_settings);
  CefWindowInfo window_info;
  window_info.style = WS_CHILD | WS_VISIBLE;
  window_info.x = 0;
  window_info.y = 0;
  // The outer size the window got, within the window system's limits: the
  // view reaches past the client area until the next size change fits it.
  RECT outer{};
  ::GetWindowRect(m_hWnd, &outer);
  window_info.width = outer.right - outer.left;
  window_info.height = outer.bottom - outer.top;
  window_info.parent_window = m_hWnd;
  CefBrowserHost::CreateBrowser(window_info, m_client.get(), m_url, browser_settings, nullptr);
}

void CDlgPop::OnSize(UINT nType, int cx, int cy) {
  Default();
  if (m_client && m_client->GetBrowserWindow())
    MoveWindow(m_client->GetBrowserWindow(), 0, 0, cx, cy, TRUE);
}

void CDlgPop::OnClose() {
  // Hides the window (the dialog ends with IDCANCEL).
  Default();
  SendCloseNotification(0, L"");
  if (m_client && m_client->GetBrowserWindow())
    PostMessageW(m_client->GetBrowserWindow(), WM_CLOSE, 0, 0);
}
