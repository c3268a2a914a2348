// CWnd::CenterWindow: over the owner, inside the work area of the owner's
// screen.
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "win/afxwin.h"
#include "win/qt/window_frame.h"
#include "win/qt/window_table.h"

namespace {

QScreen* ScreenOf(const QWidget* widget) {
  return widget ? widget->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void CWnd::CenterWindow(CWnd* alternate_owner) {
  QWidget* window = korvo::win::WidgetFromHandle(m_hWnd);
  if (!window) return;
  // For a top-level window GetParent gives its owner.
  const HWND owner_hwnd = alternate_owner ? alternate_owner->m_hWnd : ::GetParent(m_hWnd);
  const QWidget* owner = korvo::win::WidgetFromHandle(owner_hwnd);
  const QScreen* screen = ScreenOf(owner ? owner : window);
  if (!screen) return;
  const QRect work_area = screen->availableGeometry();
  // Without an owner the window is centred in the work area itself.
  const QRect over = owner ? owner->frameGeometry() : work_area;
  const QSize outer = korvo::win::OuterSizeOf(window);
  // The middle of the rectangle, its right and bottom edges excluded.
  QPoint top_left = over.topLeft() + QPoint((over.width() - outer.width()) / 2,
                                            (over.height() - outer.height()) / 2);
  // QRect's right() is left + width - 1, hence the + 1. In a work area from 0 to 1920, a window
  // 400 wide over an owner at 1700, 200 wide, would start at 1600 and is moved back to 1520. The
  // max keeps the upper bound from falling below the lower one, which std::clamp does not allow: a
  // window 2000 wide starts at 0.
  top_left.setX(std::clamp(top_left.x(), work_area.left(),
                           std::max(work_area.left(), work_area.right() + 1 - outer.width())));
  // A window taller than the work area starts at its top, so the overhang is at the bottom.
  top_left.setY(std::clamp(top_left.y(), work_area.top(),
                           std::max(work_area.top(), work_area.bottom() + 1 - outer.height())));
  ::SetWindowPos(m_hWnd, nullptr, top_left.x(), top_left.y(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
