#include "qt/cross_process_messages.h"

#include <QApplication>
#include <QWidget>

#include "qt/system_menu.h"
#include "qt/window_registry.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

// One of this process's shown top-level windows, or null. The window named in
// a message is never registered as a foreign one: a flood of made-up window
// ids leaves nothing behind.
HWND OwnTopLevelWindow(x11::XWindow window) {
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->testAttribute(Qt::WA_WState_Created) && widget->internalWinId() == window) {
      return HandleOfWidget(widget);
    }
  }
  return nullptr;
}

void QueueAcceptedMessage(x11::XWindow window, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND hwnd = OwnTopLevelWindow(window);
  if (!hwnd || message != WM_SYSCOMMAND || !IsApplicationMenuCommand(hwnd, wparam)) return;
  PostMessageW(hwnd, WM_SYSCOMMAND, wparam, 0);
}

}  // namespace

void ReceiveMessagesFromOtherProcesses() { x11::ReceivePostedMessages(QueueAcceptedMessage); }

}  // namespace korvo::win
