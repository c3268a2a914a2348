// The choice of the Qt platform, made before the QApplication exists.
#pragma once

namespace korvo::win {

// With QT_QPA_PLATFORM set, that platform is used. Otherwise the X display must
// be reachable and the xcb platform is chosen; when it is not, one line on
// standard error says so and the result is false.
bool ChooseDisplayPlatform();

}  // namespace korvo::win
