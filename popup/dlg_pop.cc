#include "popup/dlg_pop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "popup/close_notification.h"

IMPLEMENT_DYNAMIC(CDlgPop, CDialog)

CDlgPop::CDlgPop(CWnd* parent) : CDialog(IDD_DIALOG_POP, parent) {}

CDlgPop::~CDlgPop() {
  while (!windows_.empty()) MoveWindowTo(windows_.back(), WindowState::kDestroyed);
}

BEGIN_MESSAGE_MAP(CDlgPop, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CDlgPop::OnInitDialog() {
  CDialog::OnInitDialog();
  windows_.push_back({m_hWnd, nullptr, WindowState::kOpen});
  return TRUE;
}

void CDlgPop::RetireWindow() {
  PopupWindow* open = OpenWindow();
  if (!open) return;
  // A browser not announced yet cannot be asked to close: its view goes
  // with the window.
  const bool announced = open->client && open->client->GetBrowserWindow();
  MoveWindowTo(*open, announced ? WindowState::kRetired : WindowState::kDestroyed);
}

void CDlgPop::MoveWindowTo(PopupWindow& window, WindowState next) {
  const bool allowed = std::any_of(
      std::begin(kWindowMoves), std::end(kWindowMoves),
      [&](const WindowMove& move) { return move.from == window.state && move.to == next; });
  if (!allowed) {
    std::fprintf(stderr, "A popup window cannot move from state %d to %d\n", int(window.state),
                 int(next));
    std::abort();
  }
  window.state = next;
  if (next == WindowState::kRetired) {
    ::ShowWindow(window.window, SW_HIDE);
    if (window.window == m_hWnd) Detach();
    PostMessageW(window.client->GetBrowserWindow(), WM_CLOSE, 0, 0);
    return;
  }
  // Destroying the window closes a browser still in it, whose report must
  // find nobody listening.
  if (window.client) window.client->SetBrowserClosedCallback(nullptr);
  const HWND destroyed = window.window;
  windows_.erase(windows_.begin() + (&window - windows_.data()));
  if (destroyed == m_hWnd)
    DestroyWindow();
  else
    ::DestroyWindow(destroyed);
}

void CDlgPop::OnBrowserClosed(HWND window) {
  for (PopupWindow& popup_window : windows_) {
    if (popup_window.window == window) {
      MoveWindowTo(popup_window, WindowState::kDestroyed);
      return;
    }
  }
}

CDlgPop::PopupWindow* CDlgPop::OpenWindow() {
  if (windows_.empty() || windows_.back().state != WindowState::kOpen) return nullptr;
  return &windows_.back();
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
  m_client->SetBrowserClosedCallback([this, window = m_hWnd] { OnBrowserClosed(window); });
  if (PopupWindow* open = OpenWindow()) open->client = m_client;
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
  RetireWindow();
}
