// Wide texts of the Win32 calls as Qt strings.
#pragma once

#include <QString>

namespace korvo::win {

// A null text is an empty one, as the window system takes it.
inline QString ToQString(const wchar_t* text) { return QString::fromWCharArray(text ? text : L""); }

}  // namespace korvo::win
