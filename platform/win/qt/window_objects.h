// The link from window handles to the framework's window objects.
#pragma once

#include "win/afxwin.h"

namespace korvo::win {

// Makes the object the window's own: its messages go to the object's
// WindowProc and FromHandle returns it. A window the object had before is left
// to its default handling.
void AttachWindowObject(CWnd* object, HWND hwnd);
// Ends the link; the window, if it lives on, gets the default handling.
void DetachWindowObject(CWnd* object);

}  // namespace korvo::win
