// The save dialog a download shows when its handler asks for one.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace korvo::cef {

// Returns the chosen path, or an empty text when the user cancelled.
using SaveDialog = std::function<QString(QWidget* parent, const QString& proposed_path)>;

// Shows the current save dialog (by default the desktop's file dialog).
QString RunSaveDialog(QWidget* parent, const QString& proposed_path);

// Replaces the dialog, for tests that answer it themselves; an empty function
// brings back the default.
void SetSaveDialog(SaveDialog dialog);

}  // namespace korvo::cef
