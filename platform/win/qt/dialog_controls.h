// The controls of a dialog template as child widgets.
#pragma once

#include "win/qt/dialog_units.h"
#include "win/resources.h"

class QWidget;

namespace korvo::win {

// Adds the template's controls to the dialog window, in template (and tab)
// order. Buttons send WM_COMMAND with their id to the dialog.
void AddDialogControls(QWidget* dialog, HWND dialog_hwnd, const DialogTemplate& dialog_template,
                       DialogBaseUnits base);
// From now on Enter presses the default button (IDOK when there is none) and
// Escape sends IDCANCEL. Only a modal dialog answers them: a modeless window
// (the main window, the popup) leaves every key to what it shows.
void AnswerEnterAndEscape(QWidget* dialog, HWND dialog_hwnd, const DialogTemplate& dialog_template);

}  // namespace korvo::win
