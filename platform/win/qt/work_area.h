// Work-area changes (a panel added or removed, the screen resized) reach the
// top-level windows as WM_SETTINGCHANGE with SPI_SETWORKAREA, as on the
// desktop the program was written for. Only used on the UI thread.
#pragma once

namespace korvo::win {

// From now on every change of a screen's available geometry is posted to the
// top-level windows of this process.
void AnnounceWorkAreaChanges();

}  // namespace korvo::win
