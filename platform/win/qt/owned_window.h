// Owned top-level windows: in front of their owner and destroyed with it.
#pragma once

class QWidget;

namespace korvo::win {

// The window becomes a child window of the owner in Qt (destroyed with it)
// and transient for it on the display. Qt itself marks only dialogs as
// transient; a window with a taskbar button of its own is marked here,
// every time it is shown.
void MakeOwnedWindow(QWidget* window, QWidget* owner);

}  // namespace korvo::win
