// The controls of a dialog template as child widgets.
#pragma once

#include "win/qt/dialog_units.h"
#include "win/resources.h"

class QWidget;

namespace korvo::win {

// Adds the template's controls to the dialog window, in template (and tab)
// order. Buttons send WM_COMMAND with their id to the dialog; Enter presses the
// default button (IDOK when there is none) and Escape sends IDCANCEL.
void AddDialogControls(QWidget* dialog, HWND dialog_hwnd, const DialogTemplate& dialog_template,
                       DialogBaseUnits base);

}  // namespace korvo::win
