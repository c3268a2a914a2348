// The X server, through the application's xcb connection: the choice of the
// display platform and the small requests the window layer makes
// (properties, the client list, frames, activation) in x11_connection.cc;
// the events it takes before Qt (client messages, close requests, the root
// window's property changes, the window manager's placement reports) in
// x11_events.cc. Everything here but the platform choice does nothing
// without the xcb platform. Only used on the UI thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/windows.h"

namespace korvo::win {

// The choice of the Qt platform, made before the QApplication exists. With
// QT_QPA_PLATFORM set, that platform is used. Otherwise the X display must be
// reachable and the xcb platform is chosen; when it is not, one line on
// standard error says so and the result is false.
bool ChooseDisplayPlatform();
// Why the application's connection to the X server broke (xcb's error, such
// as the server going away); 0 while it works.
int DisplayConnectionError();
inline bool DisplayConnectionLost() { return DisplayConnectionError() != 0; }
// Says on standard error, in one line with the xcb error, that a connection
// to the X server broke, as Qt does: "The X11 connection broke: ...". From
// any thread; once a process.
void SayDisplayConnectionBroke(int xcb_error);

namespace x11 {

using XWindow = std::uint32_t;

// Whether the application runs on the xcb platform.
bool Available();
// The size of the X screen, all monitors together, in device pixels.
std::pair<int, int> ScreenSize();
bool WindowExists(XWindow window);
// The top-level client windows (never the window manager's frames), topmost
// first.
std::vector<XWindow> TopLevelClientWindows();
// 32-bit CARDINAL properties named after the property.
void SetCardinalProperty(XWindow window, const std::string& name, std::uint32_t value);
std::optional<std::uint32_t> ReadCardinalProperty(XWindow window, const std::string& name);
// All the values of a 32-bit CARDINAL property; empty when it is not there.
std::vector<std::uint32_t> ReadCardinals(XWindow window, const std::string& name);
// The same of the root window, where the window manager publishes the
// desktop's facts.
std::vector<std::uint32_t> ReadRootCardinals(const std::string& name);
// From now on a change of one of the root window's properties named calls
// changed.
void WatchRootProperties(const std::vector<std::string>& names, void (*changed)());
void DeleteProperty(XWindow window, const std::string& name);
// The frame the window manager drew around the window (_NET_FRAME_EXTENTS:
// left, right, top, bottom), once it has framed it.
std::optional<std::vector<std::uint32_t>> FrameExtents(XWindow window);
// Asks the window manager for the frame it will draw around the window, not
// yet mapped (_NET_REQUEST_FRAME_EXTENTS), and waits a moment for the answer.
std::optional<std::vector<std::uint32_t>> AskFrameExtents(XWindow window);
// Where the window's top-left corner is on the screen, as the X server has it
// (Qt's own idea lags behind for a window the window manager framed).
std::optional<std::pair<int, int>> ScreenPosition(XWindow window);
// The window's size in device pixels, as the X server has it.
std::optional<std::pair<int, int>> DeviceSize(XWindow window);
// Tells the window manager that the window, not yet mapped, is a normal
// window (_NET_WM_WINDOW_TYPE_NORMAL) whatever Qt took it for.
void MarkNormalWindow(XWindow window);
// Places the window's client area at x, y and sizes it in device pixels,
// which the program's coordinates cannot say exactly at every scale; the
// window manager's frame goes around it. A window of fixed size keeps its
// size hints to the new size.
void PlaceInDevicePixels(XWindow window, int x, int y, int width, int height, bool fixed_size);
// Maps, raises and activates the window (through the window manager where
// one runs).
void ActivateWindow(XWindow window);
// Asks the window manager to leave the window, not yet mapped, out of task
// bars (_NET_WM_STATE_SKIP_TASKBAR).
void SkipTaskbar(XWindow window);

// Messages between processes: a client message sent to another process's
// window carrying a message and its two values. What this process accepts of
// them is decided in qt/cross_process_messages.cc.
void SendPostedMessage(XWindow window, UINT message, WPARAM wparam, LPARAM lparam);
using PostedMessageReceiver = void (*)(XWindow window, UINT message, WPARAM wparam, LPARAM lparam);
// From now on such client messages for this process's windows go to the
// receiver. The X server does not name the sender: it has been let onto the
// display, and the receiver decides what it accepts.
void ReceivePostedMessages(PostedMessageReceiver receiver);

// The window manager's close requests (WM_DELETE_WINDOW) for this process's
// windows are offered to the receiver before Qt sees them; the receiver
// returns whether it took the request.
using CloseRequestReceiver = bool (*)(XWindow window);
void ReceiveCloseRequests(CloseRequestReceiver receiver);

// The window manager's reports of where it has put this process's windows
// (the ConfigureNotify it sends a client it has moved, ICCCM 4.1.5): the
// client area in root coordinates and device pixels, to the receiver in the
// order they came, before Qt sees them.
using PlacementReceiver = void (*)(XWindow window, int x, int y, int width, int height);
void ReceivePlacementReports(PlacementReceiver receiver);

}  // namespace x11
}  // namespace korvo::win
