// The window's own system menu (the window manager's is out of reach), its
// menu handles and their CMenu objects. Only used on the UI thread.
#pragma once

#include "win/afxwin.h"

class QWidget;

namespace korvo::win {

// Alt+Space on the window opens its system menu.
void InstallSystemMenuShortcut(QWidget* window, HWND hwnd);
// Whether the command is one the application added to the window's system
// menu (never one of the window system's own).
bool IsApplicationMenuCommand(HWND hwnd, WPARAM command);
// The CMenu object of a menu handle, one per menu for the rest of the run;
// null for no menu.
CMenu* MenuObject(HMENU menu);

}  // namespace korvo::win
