// The window of a dialog template.
#pragma once

#include "win/resources.h"

namespace korvo::win {

// Makes the template's window, hidden, with its controls: a top-level widget
// owned by the owner window (transient for it and destroyed with it), framed
// as its style says and sized in its font's dialog units. Its messages get
// DefWindowProcW until a handler is set.
HWND CreateDialogWindow(const DialogTemplate& dialog, HWND owner);

}  // namespace korvo::win
