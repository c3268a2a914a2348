// Assistive technology (screen readers, through AT-SPI) sees the program's
// windows as the window system shows them: the windows on screen and no
// other, a top-level window as a frame named by its title, an owned window
// without a taskbar button of its own (the About box) as a dialog. Only used
// on the UI thread.
#pragma once

namespace korvo::win {

// Right after the application object is made.
void ExposeWindowsToAssistiveTechnology();

}  // namespace korvo::win
