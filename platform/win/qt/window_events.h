// The Qt events of a registered widget that become its window's messages.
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
