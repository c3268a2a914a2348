// Owned windows: a dialog or a window that belongs to another, destroyed
// with it and kept in front of it. Only used on the UI thread; implemented
// in owned_windows.cc.
#pragma once

class QWidget;

namespace korvo::win {

// The window, made as a Qt::Dialog, becomes a child window of the owner in Qt
// (destroyed with it) and transient for it on the display, kept in front of
// it: Qt marks a dialog transient as it maps it. Without a taskbar button of
// its own it is left out of task bars; with one it is a normal window to the
// window manager. Both every time it is shown.
void MakeOwnedWindow(QWidget* window, QWidget* owner, bool taskbar_button);
// Whether the window is owned and has no taskbar button of its own: a dialog
// to the user.
bool IsOwnedDialog(const QWidget* window);

}  // namespace korvo::win
