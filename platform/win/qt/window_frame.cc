#include "qt/window_frame.h"

#include <QScreen>
#include <QWidget>

#include "qt/frame_facts.h"
#include "qt/frame_keepers.h"
#include "qt/window_registry.h"
#include "qt/work_area.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

// Shows the style's caption choice in the window flags: without WS_CAPTION
// the window is frameless. A visible window stays visible.
void ApplyStyleToWindowFlags(QWidget* window, DWORD style) {
  // Qt drops the frameless hint while title hints remain: all hints change.
  const Qt::WindowFlags flags = window->windowType() | FrameFlagsOf(style) |
                                (window->windowFlags() & Qt::WindowStaysOnTopHint);
  if (window->windowFlags() == flags) return;
  const bool visible = window->isVisible();
  window->setWindowFlags(flags);
  // Changing the flags hides a window.
  if (visible) window->show();
}

// Gives a top-level window the outer size, frame included. Before a captioned
// window is mapped its frame is not known: the size is applied again once the
// window manager has framed it.
void ResizeToOuterSize(QWidget* window, QSize outer) {
  if (WindowGeometry* geometry = GeometryOf(window)) geometry->device_geometry.reset();
  window->winId();  // the native window, which knows its frame
  SetClientSize(window, ClientSizeFor(window, outer, FrameOf(window)));
  // Without an X server there is no window manager frame to wait for.
  if (!HasCaption(window) || !x11::Available()) return;
  KeepOuterSize(window, outer);
}

// Places a top-level window's outer top-left corner, frame included, again
// once the window manager has framed the window.
void MoveOuterTo(QWidget* window, QPoint top_left) {
  if (WindowGeometry* geometry = GeometryOf(window)) {
    geometry->device_geometry.reset();
    geometry->centred_over.reset();
  }
  window->move(top_left);
  if (!HasCaption(window) || !x11::Available()) return;
  KeepOuterPosition(window, top_left);
}

// A frameless window the program places over its monitor's work area covers
// it to the device pixel; placed anywhere else, it is where Qt puts it.
void CoverWorkAreaInDevicePixels(QWidget* window, QRect asked) {
  const QScreen* screen = ScreenOf(window);
  const bool covers = !HasCaption(window) && x11::Available() && screen &&
                      screen->devicePixelRatio() != 1 && asked == WorkAreaOf(screen);
  if (covers) KeepDeviceGeometry(window, DeviceWorkAreaOf(screen));
}

}  // namespace

Qt::WindowFlags FrameFlagsOf(DWORD style) {
  if ((style & WS_CAPTION) != WS_CAPTION) return Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

void SetClientSize(QWidget* window, QSize client) {
  if (UserSizable(window) || window->isMaximized()) {
    window->resize(client);
  } else {
    window->setFixedSize(client);
  }
}

void ShowMaximizedByProgram(QWidget* window) {
  if (!UserSizable(window) && !window->isMaximized()) {
    if (WindowGeometry* geometry = GeometryOf(window))
      geometry->fixed_size_before_maximized = window->size();
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  window->showMaximized();
}

void ShowNormalByProgram(QWidget* window) {
  window->showNormal();
  WindowGeometry* geometry = GeometryOf(window);
  if (!geometry || !geometry->fixed_size_before_maximized) return;
  const QSize fixed = *geometry->fixed_size_before_maximized;
  geometry->fixed_size_before_maximized.reset();
  SetClientSize(window, fixed);
}

QRect OuterGeometryOf(QWidget* window) {
  const WindowGeometry* geometry = GeometryOf(window);
  const QPoint top_left = geometry && geometry->pending_outer_position
                              ? *geometry->pending_outer_position
                              : window->frameGeometry().topLeft();
  return QRect(top_left, OuterSizeOf(window));
}

}  // namespace korvo::win

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  const korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  if (flags & SWP_FRAMECHANGED && widget->isWindow()) {
    korvo::win::ApplyStyleToWindowFlags(widget, record->style);
  }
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
  if (widget->isWindow() && !(flags & (SWP_NOMOVE | SWP_NOSIZE)))
    korvo::win::CoverWorkAreaInDevicePixels(widget, QRect(x, y, width, height));
  if (!(flags & SWP_NOZORDER)) {
    if (insert_after == HWND_NOTOPMOST && widget->windowFlags() & Qt::WindowStaysOnTopHint) {
      const bool visible = widget->isVisible();
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      if (visible) widget->show();  // changing the flags hides a window
    } else if (insert_after == nullptr) {
      widget->raise();
    }
  }
  if (flags & SWP_SHOWWINDOW) {
    widget->show();
    if (!(flags & SWP_NOACTIVATE) && widget->isWindow()) widget->activateWindow();
  }
  return TRUE;
}
