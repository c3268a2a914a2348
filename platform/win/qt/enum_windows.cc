// EnumWindows over the X server's top-level windows, so that the windows of
// other processes are found too. Without X, the top-level windows of this
// process.
#include <QApplication>
#include <QWidget>
#include <vector>

#include "win/qt/window_table.h"
#include "win/qt/x11_window_system.h"

namespace {

std::vector<HWND> TopLevelHandles() {
  std::vector<HWND> handles;
  if (korvo::win::x11::Available()) {
    for (const auto window : korvo::win::x11::TopLevelClientWindows()) {
      handles.push_back(korvo::win::HandleOfNativeWindow(window));
    }
    return handles;
  }
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (HWND hwnd = korvo::win::HandleOfWidget(window)) handles.push_back(hwnd);
  }
  return handles;
}

}  // namespace

BOOL EnumWindows(WNDENUMPROC callback, LPARAM context) {
  if (!callback) return FALSE;
  for (HWND hwnd : TopLevelHandles()) {
    if (!callback(hwnd, context)) break;
  }
  return TRUE;
}
