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

// From now on the window manager's close of a window that a modal dialog
// blocks (Qt drops it) arrives as WM_CLOSE too: a page's dialog never keeps
// the user from closing the main window.
void DeliverCloseRequestsOfBlockedWindows();

}  // namespace korvo::win
