// The X server as other processes see it: properties, the list of top-level
// client windows, activation. Everything here does nothing without the xcb
// platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvo::win::x11 {

using XWindow = std::uint32_t;

// Whether the application runs on the xcb platform.
bool Available();
bool WindowExists(XWindow window);
// 32-bit CARDINAL properties named after the property.
void SetCardinalProperty(XWindow window, const std::string& name, std::uint32_t value);
std::optional<std::uint32_t> ReadCardinalProperty(XWindow window, const std::string& name);
void DeleteProperty(XWindow window, const std::string& name);
// The top-level client windows (never the window manager's frames), topmost
// first.
std::vector<XWindow> TopLevelClientWindows();
// The frame the window manager drew around the window (_NET_FRAME_EXTENTS:
// left, right, top, bottom), once it has framed it.
std::optional<std::vector<std::uint32_t>> FrameExtents(XWindow window);
// Where the window's top-left corner is on the screen, as the X server has it
// (Qt's own idea lags behind for a window the window manager framed).
std::optional<std::pair<int, int>> ScreenPosition(XWindow window);
// Marks the window as owned by another (WM_TRANSIENT_FOR): the window manager
// keeps it in front of its owner.
void SetTransientFor(XWindow window, XWindow owner);
// Maps, raises and activates the window (through the window manager where
// one runs).
void ActivateWindow(XWindow window);

}  // namespace korvo::win::x11
