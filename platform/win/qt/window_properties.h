// Window properties and the top-level window list as every process on the
// display sees them: SetPropW, GetPropW, RemovePropW and EnumWindows of
// win/windows.h. A window of this process keeps its values and copies them to
// its X window as 32-bit properties; another process's window is read there.
// Only used on the UI thread.
#pragma once

#include "win/windows.h"

namespace korvo::win {

// Writes the window's SetPropW values again to its native window (after Qt
// made a new one).
void PublishWindowProperties(HWND hwnd);

}  // namespace korvo::win
