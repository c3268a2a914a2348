// The window property that marks the running instance's main window: set on
// the main window while it exists, looked for by a second start. Fixed: a
// second start of any version finds the running one by name and value.
#pragma once

#include "win/windows.h"

inline constexpr wchar_t kMarkerName[] = L"Korvo";
inline constexpr int kMarkerValue = 1999;

inline HANDLE MarkerValueHandle() {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(kMarkerValue));
}
