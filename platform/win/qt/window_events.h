// Windows and their messages: CWnd with its message maps, the Win32 window
// operations and message calls, and the Qt events that become messages.
// Only used on the UI thread.
#pragma once

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// From now on: a close of the top-level widget by the user or the window
// manager arrives as WM_CLOSE (Qt does not close it), size and minimised-state
// changes as WM_SIZE, and a new native window gets the window's properties.
void WatchWindowEvents(QWidget* widget, HWND hwnd);

}  // namespace korvo::win
