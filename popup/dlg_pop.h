// The popup window: a captioned window owned by the main window, showing one
// page in a browser of its own.
//
// Each popup gets a new window at once, while the last one's browser may
// still be closing in the old window; old windows are destroyed as their
// browsers go, so a long run does not pile up windows. A window's life:
//
//   kOpen --(retired: its browser announced)--> kRetired
//   kOpen --(retired before its browser was announced)--> kDestroyed
//   kOpen, kRetired --(its browser closed)--> kDestroyed
//   kOpen, kRetired --(the popup object goes)--> kDestroyed
//
// Closing a popup, in order:
// 1. The user (or the window manager) closes it: WM_CLOSE reaches OnClose,
//    which hides the window (the dialog ends with IDCANCEL), tells the main
//    page (OnCloseEvent(0, '')) and retires the window. A page's Close (its
//    caller tells the main page) and the next PopWindow retire it directly.
// 2. RetireWindow hides the window, detaches it from this object (kRetired)
//    and posts WM_CLOSE to its browser's window. A browser not announced yet
//    cannot be asked, nor would anyone ask later: its window is destroyed at
//    once and takes the browser's view with it (kDestroyed).
// 3. The browser closes: its page's open dialogs are answered as cancelled,
//    innermost first, then its client's OnBeforeClose tells this object,
//    which destroys the window (kDestroyed).
// 4. The window layer deletes the window, with the view inside it, once
//    every nested loop of those dialogs has returned.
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

  // Retires the open window, if any (steps 2 and 3 above).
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
  enum class WindowState { kOpen, kRetired, kDestroyed };
  struct WindowMove {
    WindowState from;
    WindowState to;
  };
  // The moves of the life above, and no others.
  static constexpr WindowMove kWindowMoves[] = {{WindowState::kOpen, WindowState::kRetired},
                                                {WindowState::kOpen, WindowState::kDestroyed},
                                                {WindowState::kRetired, WindowState::kDestroyed}};

  // One window of the popup, with the client of the browser in it (null
  // until the set-up).
  struct PopupWindow {
    HWND window;
    CefRefPtr<PopupClientHandler> client;
    WindowState state;
  };

  // Moves the window and does what entering the state takes: kRetired hides
  // it, detaches it and asks its browser to close; kDestroyed stops its
  // client's report, drops it from windows_ (the reference dies) and
  // destroys it. A move kWindowMoves does not list ends the program.
  void MoveWindowTo(PopupWindow& window, WindowState next);
  // The window whose browser has closed, if it is still there.
  void OnBrowserClosed(HWND window);
  PopupWindow* OpenWindow();

  int m_width = 0;
  int m_height = 0;
  CString m_url;
  // The windows not yet destroyed, in order of creation: the retired ones
  // waiting for their browser, and last the open one (m_hWnd), if any.
  std::vector<PopupWindow> windows_;
};
