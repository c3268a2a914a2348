#include "qt/window_centring.h"

#include <QScreen>
#include <QWidget>

#include "qt/frame_facts.h"
#include "qt/frame_keepers.h"
#include "qt/outer_size.h"
#include "qt/window_registry.h"
#include "qt/work_area.h"

namespace korvo::win {

void CenterWindowOver(HWND hwnd, HWND owner_hwnd) {
  QWidget* window = WidgetFromHandle(hwnd);
  if (!window) return;
  const QWidget* owner = WidgetFromHandle(owner_hwnd);
  const QScreen* screen = ScreenOf(owner ? owner : window);
  if (!screen) return;
  const QRect work_area = WorkAreaOf(screen);
  const QRect over = owner ? owner->frameGeometry() : work_area;
  const bool outer_size_unknown = OuterSizeUnknown(window);
  const QPoint top_left = CentredCorner(over, OuterSizeOf(window), work_area);
  SetWindowPos(hwnd, nullptr, top_left.x(), top_left.y(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (WindowGeometry* geometry = GeometryOf(window)) geometry->centred_over = owner_hwnd;
  if (outer_size_unknown) KeepCentredOver(window, owner_hwnd);
}

}  // namespace korvo::win
