// Centring a top-level window over its owner, or over the work area, frame
// included. Only used on the UI thread; implemented in window_centring.cc.
#pragma once

#include "win/windows.h"

namespace korvo::win {

// Places the window's frame in the middle of the owner's (of the work area
// without an owner), kept inside the work area of the owner's screen; again
// with the frame once the window manager has drawn it.
void CenterWindowOver(HWND hwnd, HWND owner);

}  // namespace korvo::win
