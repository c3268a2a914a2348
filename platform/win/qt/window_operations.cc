// State, geometry, text and style of windows.
#include <QWidget>
#include <algorithm>

#include "win/qt/window_frame.h"
#include "win/qt/window_table.h"
#include "win/qt/x11_window_system.h"

namespace {

using korvo::win::FindWindowRecord;
using korvo::win::WidgetFromHandle;

// Child widgets are left alone: activateWindow on one would activate the top-level window around
// it.
void BringToFront(QWidget* widget) {
  if (!widget->isWindow()) return;
  widget->raise();
  widget->activateWindow();
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself. A rectangle at left 10, 100 wide, gives right 110, where QRect::right() would give 109.
RECT ToRect(const QRect& rect) {
  return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Another process's window: only the commands that bring a window forward act.
BOOL ShowForeignWindow(std::uint32_t x_window, int command) {
  if (command == SW_HIDE || command == SW_MINIMIZE) return FALSE;
  korvo::win::x11::ActivateWindow(x_window);
  return FALSE;
}

}  // namespace

BOOL IsWindow(HWND hwnd) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) return korvo::win::x11::WindowExists(record->foreign_x_window);
  return TRUE;
}

// Follows Qt's meaning: a minimised window still counts as visible, a child of a hidden parent
// does not.
BOOL IsWindowVisible(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  return widget && widget->isVisible();
}

BOOL IsIconic(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  return widget && widget->isMinimized();
}

BOOL IsZoomed(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  return widget && widget->isMaximized();
}

BOOL DestroyWindow(HWND hwnd) {
  // A WM_DESTROY handler may delete the widget. The QPointer then turns null, which is why it is
  // tested again before each later use.
  QPointer<QWidget> widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  // Then the windows inside it and the windows it owns.
  if (widget) {
    // The search covers every depth, and finds owned windows because they are Qt children of their
    // owner.
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
      if (HWND inner_hwnd = korvo::win::HandleOfWidget(inner)) {
        SendMessageW(inner_hwnd, WM_DESTROY, 0, 0);
      }
    }
  }
  // Only after the messages, whose handlers may still look the window up by its handle.
  korvo::win::ForgetWindow(hwnd);
  // Later: the window may be ending from inside one of its own events.
  if (widget) {
    // Hidden at once, since deleteLater waits for the event loop.
    widget->hide();
    widget->deleteLater();
  }
  return TRUE;
}

BOOL ShowWindow(HWND hwnd, int command) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) return ShowForeignWindow(record->foreign_x_window, command);
  QWidget* widget = record->widget;
  // Read before the command acts: the result is the earlier visibility, not success.
  const BOOL was_visible = widget->isVisible();
  switch (command) {
    case SW_HIDE:
      widget->hide();
      break;
    case SW_MINIMIZE:
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      korvo::win::ShowMaximizedByProgram(widget);
      BringToFront(widget);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      korvo::win::ShowNormalByProgram(widget);
      BringToFront(widget);
      break;
    default:
      widget->show();
      BringToFront(widget);
      break;
  }
  return was_visible;
}

BOOL SetForegroundWindow(HWND hwnd) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) {
    korvo::win::x11::ActivateWindow(record->foreign_x_window);
    return TRUE;
  }
  // A child's handle brings forward the top-level window it sits in.
  BringToFront(record->widget->window());
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  // A top-level window's numbers include its frame, which SetWindowPos allows for. Without
  // SWP_NOZORDER the null insert_after would raise the window.
  if (widget->isWindow()) return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
  widget->setGeometry(x, y, width, height);
  if (repaint) widget->update();
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !rect) return FALSE;
  *rect = RECT{0, 0, widget->width(), widget->height()};
  return TRUE;
}

// A child's rectangle is in screen coordinates too, whereas MoveWindow takes its place relative to
// the parent.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !rect) return FALSE;
  *rect = widget->isWindow() ? ToRect(widget->frameGeometry())
                             : ToRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return nullptr;
  // For an owned window the Qt parent is its owner, so the search starts there.
  return korvo::win::HandleOfWidgetOrAncestor(widget->parentWidget());
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  widget->setWindowTitle(QString::fromWCharArray(text ? text : L""));
  return TRUE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !buffer || size <= 0) return 0;
  const std::wstring title = widget->windowTitle().toStdWString();
  // One place is kept for the terminator: with size 5, "Settings" is cut to "Sett" and 4 is
  // returned.
  const int length = std::min<int>(int(title.size()), size - 1);
  std::copy_n(title.begin(), length, buffer);
  buffer[length] = L'\0';
  return length;
}

long GetWindowLongW(HWND hwnd, int index) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || index != GWL_STYLE) return 0;
  const bool visible = record->widget && record->widget->isVisible();
  // The visible bit comes from the widget, as showing and hiding do not update the stored style.
  return long((record->style & ~WS_VISIBLE) | (visible ? WS_VISIBLE : 0));
}

long SetWindowLongW(HWND hwnd, int index, long value) {
  korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || index != GWL_STYLE) return 0;
  const long previous = GetWindowLongW(hwnd, index);
  // Only stored here. A caption change shows once SetWindowPos is called with SWP_FRAMECHANGED;
  // WS_THICKFRAME counts from the next SetClientSize. Setting WS_VISIBLE does not show the window.
  record->style = DWORD(value);
  return previous;
}
