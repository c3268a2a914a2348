// Window messages: queued, delivered at once, and the window system's own
// handling of the ones it knows.
#include <QCoreApplication>

#include "win/qt/icon_table.h"
#include "win/qt/process_end.h"
#include "win/qt/window_table.h"

namespace {

// The window system's commands of WM_SYSCOMMAND.
void RunSystemCommand(HWND hwnd, UINT command) {
  switch (command) {
    case SC_CLOSE:
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    default:
      break;
  }
}

}  // namespace

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!korvo::win::FindWindowRecord(hwnd)) return FALSE;
  // Queued calls on one receiver run in the order they were posted; a handle
  // that died meanwhile gets nothing.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [=] { SendMessageW(hwnd, message, wparam, lparam); },
      Qt::QueuedConnection);
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // On the way out no window code runs any more.
  if (korvo::win::ProcessEnding()) return 0;
  const korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record) return 0;
  // A copy: the handler may end the window, and the record with it.
  const korvo::win::MessageHandler handler = record->handler;
  if (!handler) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handler(message, wparam, lparam);
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      RunSystemCommand(hwnd, UINT(wparam) & 0xFFF0);
      return 0;
    case WM_SETICON:
      if (QWidget* widget = korvo::win::WidgetFromHandle(hwnd)) {
        widget->setWindowIcon(korvo::win::IconFromHandle(reinterpret_cast<HICON>(lparam)));
      }
      return 0;
    default:
      return 0;
  }
}
