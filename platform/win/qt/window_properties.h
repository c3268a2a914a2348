// Named values on windows, kept in this process and, on X11, as properties of
// the native top-level window so that other processes read them.
#pragma once

#include "win/windows.h"

namespace korvo::win {

// Writes the window's values again to its native window (after Qt made a new
// one).
void PublishWindowProperties(HWND hwnd);

}  // namespace korvo::win
