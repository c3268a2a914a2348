#include "qt/owned_dialog.h"

#include <QDialog>
#include <QTimer>
#include <utility>

#include "win/afxwin.h"
#include "win/widget_handles.h"

namespace korvo::cef {

void PlaceOwnedDialog(QDialog* dialog, std::function<void()> on_close) {
  if (QWidget* owner = dialog->parentWidget(); owner && dialog->windowTitle().isEmpty())
    dialog->setWindowTitle(owner->window()->windowTitle());
  const HWND hwnd = korvo::win::RegisterWidget(
      dialog, [on_close = std::move(on_close)](UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_CLOSE) on_close();
        return 0;
      });
  // Once shown: a file dialog given its native window earlier makes the
  // page's view below it native too.
  QTimer::singleShot(0, dialog, [hwnd] {
    if (CWnd* window = CWnd::FromHandle(hwnd)) window->CenterWindow();
  });
}

void ShowOwnedDialog(QDialog* dialog) {
  PlaceOwnedDialog(dialog, [dialog] { dialog->reject(); });
  dialog->open();
}

}  // namespace korvo::cef
