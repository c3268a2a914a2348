// The dialogs the engine shows for a page (its alerts, its file chooser, the
// save dialog of its download), placed as the window layer places a modal
// dialog.
#pragma once

#include <functional>

class QDialog;

namespace korvo::cef {

// Titles a dialog without a title of its own (a message box) after the window
// that owns it (its parent's window), not after a page's address; a file or
// print dialog keeps Qt's title, which says what it is for. Makes it a window
// of the window layer, whose close by the window manager calls on_close; and
// centres it over its owner by its frame. The caller then runs it (exec) or
// shows it.
void PlaceOwnedDialog(QDialog* dialog, std::function<void()> on_close);

// Places the dialog and shows it modal to its owner window, without a loop of
// its own: pages go on while it is open. The window manager's close rejects it.
void ShowOwnedDialog(QDialog* dialog);

}  // namespace korvo::cef
