// The window's own system menu (the window manager's is out of reach).
#pragma once

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// Alt+Space on the window opens its system menu.
void InstallSystemMenuShortcut(QWidget* window, HWND hwnd);

}  // namespace korvo::win
