// Dialog units: template coordinates scaled by the template font, as the
// dialog manager of the Windows design does it.
#pragma once

#include <QFont>
#include <QRect>

#include "win/resources.h"

namespace korvo::win {

// Pixels of 4 horizontal and 8 vertical dialog units.
struct DialogBaseUnits {
  int x;  // the font's average width of A-Z and a-z, rounded
  int y;  // the font's height
};

// The template font: "MS Shell Dlg" stands for the desktop's sans font.
QFont DialogFontOf(const DialogFont& font);
DialogBaseUnits BaseUnitsOf(const QFont& font);
// Rounded, as Win32's MulDiv.
int DialogUnitsToPixelsX(int units, DialogBaseUnits base);
int DialogUnitsToPixelsY(int units, DialogBaseUnits base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, DialogBaseUnits base);

}  // namespace korvo::win
