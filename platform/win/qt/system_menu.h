// The window's own system menu (the window manager's is out of reach), its
// menu handles and their CMenu objects. Only used on the UI thread.
#pragma once

#include "win/afxwin.h"

class QWidget;

namespace korvo::win {

// Alt+Space on the window opens its system menu.
void InstallSystemMenuShortcut(QWidget* window, HWND hwnd);
// The CMenu object of a menu handle, one per menu for the rest of the run;
// null for no menu.
CMenu* MenuObject(HMENU menu);

}  // namespace korvo::win
