// The save dialog of a download whose place the user chooses. It runs in the
// event loop, never inside the engine's signal, so pages go on while it is
// open.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QObject;
class QWidget;

namespace korvo::cef {

// Asks where a download goes, in a save dialog owned by the parent's window
// and proposing the path (by default the desktop's file dialog), and returns
// that dialog (null for a test's own). answer gets the chosen path, or an
// empty text when the user cancelled or the dialog went unanswered (its
// window took it along); it is not called when the context goes first.
QDialog* AskSavePath(QWidget* parent, const QString& proposed_path, QObject* context,
                     std::function<void(const QString&)> answer);

// A save dialog of a test's own: returns the chosen path, or an empty text to
// cancel. Called from the event loop once the download has begun.
using SaveDialog = std::function<QString(QWidget* parent, const QString& proposed_path)>;

// Replaces the desktop's file dialog, for tests that answer it themselves; an
// empty function brings back the default.
void SetSaveDialog(SaveDialog dialog);

}  // namespace korvo::cef
