// The work area (SPI_GETWORKAREA): the primary monitor without the docks and
// panels that lie on it. Its changes (a panel added or removed, a monitor
// resized or another one made the primary) reach the top-level windows as
// WM_SETTINGCHANGE with SPI_SETWORKAREA, as on the desktop the program was
// written for. Only used on the UI thread.
#pragma once

#include <QRect>

class QScreen;

namespace korvo::win {

// The monitor's own work area, in the program's coordinates.
QRect WorkAreaOf(const QScreen* screen);
// The same in the display's device pixels, which at a fractional scale the
// program's coordinates only come near.
QRect DeviceWorkAreaOf(const QScreen* screen);

// From now on every change of the work area is posted to the top-level
// windows of this process.
void AnnounceWorkAreaChanges();

}  // namespace korvo::win
