#include "win/qt/dialog_window.h"

#include <QWidget>

#include "win/qt/dialog_controls.h"
#include "win/qt/owned_window.h"
#include "win/qt/system_menu.h"
#include "win/qt/window_frame.h"
#include "win/qt/window_table.h"

namespace korvo::win {
namespace {

Qt::WindowFlags WindowFlagsOf(const DialogTemplate& dialog, bool owned) {
  // An owned window without a taskbar button of its own is a dialog; with
  // one (WS_EX_APPWINDOW) it is a normal window, transient for its owner all
  // the same.
  const Qt::WindowFlags type =
      owned && !(dialog.ex_style & WS_EX_APPWINDOW) ? Qt::Dialog : Qt::Window;
  return type | FrameFlagsOf(dialog.style);
}

}  // namespace

HWND CreateDialogWindow(const DialogTemplate& dialog, HWND owner) {
  QWidget* owner_window = WidgetFromHandle(owner);
  if (owner_window) owner_window = owner_window->window();
  auto* window = new QWidget(owner_window, WindowFlagsOf(dialog, owner_window != nullptr));
  const QFont font = DialogFontOf(dialog.font);
  window->setFont(font);
  window->setWindowTitle(QString::fromWCharArray(dialog.caption ? dialog.caption : L""));

  // The template gives the client area, placed from the owner's client area.
  const DialogBaseUnits base = BaseUnitsOf(font);
  const QRect client = DialogRectToPixels(dialog.x, dialog.y, dialog.cx, dialog.cy, base);
  window->move(owner_window ? owner_window->mapToGlobal(client.topLeft()) : client.topLeft());

  if (owner_window) MakeOwnedWindow(window, owner_window);

  const HWND hwnd = RegisterWidget(window, nullptr);
  SetWindowLongW(hwnd, GWL_STYLE, long(dialog.style & ~WS_VISIBLE));
  SetClientSize(window, client.size());
  AddDialogControls(window, hwnd, dialog, base);
  if (dialog.style & WS_SYSMENU) InstallSystemMenuShortcut(window, hwnd);
  return hwnd;
}

}  // namespace korvo::win
