// SetWindowPos: place, size (outer sizes for top-level windows), z-order,
// frame and showing in one call.
#include <QWidget>

#include "win/qt/window_frame.h"
#include "win/qt/window_table.h"

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  const korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  // Another process's window has a record but a null widget, so it is refused here just like a
  // dead handle.
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  if (flags & SWP_FRAMECHANGED && widget->isWindow()) {
    korvo::win::ApplyStyleToWindowFlags(widget, record->style);
  }
  // Top-level windows are placed and sized by their outer frame, child widgets by Qt's own
  // geometry relative to the parent.
  if (!(flags & SWP_NOMOVE)) {
    if (widget->isWindow()) {
      korvo::win::MoveOuterTo(widget, QPoint(x, y));
    } else {
      widget->move(x, y);
    }
  }
  if (!(flags & SWP_NOSIZE)) {
    if (widget->isWindow()) {
      korvo::win::ResizeToOuterSize(widget, QSize(width, height));
    } else {
      widget->resize(width, height);
    }
  }
  if (!(flags & SWP_NOZORDER)) {
    if (insert_after == HWND_NOTOPMOST && widget->windowFlags() & Qt::WindowStaysOnTopHint) {
      // Read before the flag changes, because isVisible is false afterwards; a window that was
      // hidden all along stays hidden.
      const bool visible = widget->isVisible();
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      if (visible) widget->show();  // changing the flags hides a window
    } else if (insert_after == nullptr) {
      widget->raise();
    }
  }
  // Showing comes last, so a hidden window first appears already placed and sized.
  if (flags & SWP_SHOWWINDOW) {
    widget->show();
    if (!(flags & SWP_NOACTIVATE) && widget->isWindow()) widget->activateWindow();
  }
  return TRUE;
}
