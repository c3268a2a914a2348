/*
 * Turns small questions and orders about windows into requests on the application's xcb
 * connection, and picks the Qt platform that provides this connection. Each public function in the
 * x11 part fetches the connection anew and, without one, returns an empty result or does nothing.
 * Functions that change something end with a flush, since xcb only buffers requests; those that
 * read wait for the server's reply and so cost a round trip. ChooseDisplayPlatform comes first of
 * all, before the QApplication exists, and therefore tests the display over a connection of its
 * own. The last functions report a broken connection.
 */
#include "qt/x11_connection.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "qt/xcb_access.h"

namespace korvo::win::x11 {
namespace {

// The window manager's list of client windows, bottom first, or nothing when
// no window manager publishes one.
std::vector<XWindow> WindowManagerClientList(xcb_connection_t* connection) {
  const xcb_window_t root = RootWindow(connection);
  // The stacking list is preferred because TopLevelClientWindows promises an order by height. The
  // plain list used as a fallback is in the order the windows were first mapped, so with it
  // "topmost first" is only an approximation.
  auto windows =
      ReadValues(connection, root, Atom(connection, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
  if (windows.empty()) {
    windows = ReadValues(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
  }
  return windows;
}

// Without a window manager the root's children are the clients, bottom first.
std::vector<XWindow> RootChildren(xcb_connection_t* connection) {
  const XcbReply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(
      connection, xcb_query_tree(connection, RootWindow(connection)), nullptr));
  if (!reply) return {};
  const xcb_window_t* children = xcb_query_tree_children(reply.get());
  // The children array lies inside the reply, so it is copied into the vector before the reply
  // goes out of scope.
  return {children, children + xcb_query_tree_children_length(reply.get())};
}

}  // namespace

bool Available() { return Connection() != nullptr; }

// Asks the server for the root window's present geometry on every call. A failure gives {0, 0},
// which makes the monitor's shown part empty in WorkAreaOfMonitor.
std::pair<int, int> ScreenSize() {
  xcb_connection_t* connection = Connection();
  if (!connection) return {0, 0};
  // The setup's figures are those of the connection's start.
  const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, RootWindow(connection)), nullptr));
  if (!geometry) return {0, 0};
  return {geometry->width, geometry->height};
}

std::vector<XWindow> TopLevelClientWindows() {
  xcb_connection_t* connection = Connection();
  if (!connection) return {};
  std::vector<XWindow> windows = WindowManagerClientList(connection);
  // An empty list is taken to mean that no window manager publishes one, so a desktop with no
  // client windows also ends up here.
  if (windows.empty()) windows = RootChildren(connection);
  // Both sources list the bottom window first: A, B, C with C on top becomes C, B, A.
  std::reverse(windows.begin(), windows.end());
  return windows;
}

void SetCardinalProperty(XWindow window, const std::string& name, std::uint32_t value) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, name),
                      XCB_ATOM_CARDINAL, 32, 1, &value);
  xcb_flush(connection);
}

// An absent property gives nullopt, which callers can tell from a property that is present with
// the value 0. Of several values only the first is returned.
std::optional<std::uint32_t> ReadCardinalProperty(XWindow window, const std::string& name) {
  const auto values = ReadCardinals(window, name);
  if (values.empty()) return std::nullopt;
  return values.front();
}

std::vector<std::uint32_t> ReadCardinals(XWindow window, const std::string& name) {
  xcb_connection_t* connection = Connection();
  if (!connection) return {};
  return ReadValues(connection, window, Atom(connection, name), XCB_ATOM_CARDINAL);
}

std::vector<std::uint32_t> ReadRootCardinals(const std::string& name) {
  xcb_connection_t* connection = Connection();
  if (!connection) return {};
  return ReadValues(connection, RootWindow(connection), Atom(connection, name), XCB_ATOM_CARDINAL);
}

void DeleteProperty(XWindow window, const std::string& name) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  xcb_delete_property(connection, window, Atom(connection, name));
  xcb_flush(connection);
}

bool WindowExists(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return false;
  const XcbReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr));
  // A failed request, as for a window already destroyed, leaves the reply null. The answer holds
  // only for the moment it was given: a window of another process can go away right after.
  return reply != nullptr;
}

std::optional<std::vector<std::uint32_t>> FrameExtents(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  auto extents =
      ReadValues(connection, window, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  // The property has exactly four values once it is set; any other count, including none, is
  // treated as no frame known yet.
  if (extents.size() != 4) return std::nullopt;
  return extents;
}

// Polls the property instead of waiting for an event: up to 25 reads with 4 ms between them, so
// about 100 ms plus the round trips, during which the UI thread is blocked. Extents already on the
// window are returned by the first read.
std::optional<std::vector<std::uint32_t>> AskFrameExtents(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  // Sent to the root window with the substructure masks, which is how a window manager receives
  // requests from clients; the window meant is named inside the message.
  xcb_send_event(connection, 0, RootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // A window manager that answers does so at once; one that does not leaves
  // the frame to be learnt once the window is mapped.
  for (int attempt = 0; attempt < 25; ++attempt) {
    if (auto extents = FrameExtents(window)) return extents;
    usleep(4000);
  }
  return std::nullopt;
}

std::optional<std::pair<int, int>> ScreenPosition(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  // Translates the window's own point 0, 0 into root coordinates, which takes in every parent
  // between, such as a frame. The result can be negative for a window partly off the left or top
  // edge.
  const XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, RootWindow(connection), 0, 0),
      nullptr));
  if (!reply) return std::nullopt;
  return std::make_pair(int(reply->dst_x), int(reply->dst_y));
}

std::optional<std::pair<int, int>> DeviceSize(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  const XcbReply<xcb_get_geometry_reply_t> reply(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
  if (!reply) return std::nullopt;
  return std::make_pair(int(reply->width), int(reply->height));
}

void MarkNormalWindow(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &normal);
  xcb_flush(connection);
}

// Rewrites the size hints first and then asks for the new geometry. The hints are read, altered
// and written back whole, so fields not touched here keep their values.
void PlaceInDevicePixels(XWindow window, int x, int y, int width, int height, bool fixed_size) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  // WM_SIZE_HINTS: flags, four unused fields, the minimum and maximum size,
  // increments, aspects, base size and gravity; those Qt set stay.
  constexpr std::uint32_t kProgramPlaceAndSize = 4 | 8, kLimits = 16 | 32, kIncrements = 64,
                          kGravity = 512;
  constexpr std::uint32_t kStaticGravity = 10;
  std::vector<std::uint32_t> hints =
      ReadValues(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
  // Pads a missing or short property with zeros, so that the indexes up to 17 and the 18 values
  // written below are within the vector.
  hints.resize(18);
  // The place is the client area's, whatever the frame around it; no steps
  // of size (Qt asks for steps of two device pixels at some scales).
  hints[0] = (hints[0] | kProgramPlaceAndSize | kGravity) & ~kIncrements;
  hints[17] = kStaticGravity;
  // Equal minimum and maximum make the size fixed: at 300 by 200, fields 5 and 7 become 300, and 6
  // and 8 become 200. Otherwise the limits already there stay.
  if (fixed_size) {
    hints[0] |= kLimits;
    hints[5] = hints[7] = std::uint32_t(width);
    hints[6] = hints[8] = std::uint32_t(height);
  }
  // This has to precede the configure request: a window manager that enforces the limits could
  // otherwise hold a fixed window to its old size.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints.data());
  // The values must stand in the order of the mask's bits: x, y, width, height. A negative x or y
  // survives the cast, as the server reads the low bits as a signed number.
  const std::uint32_t geometry[4] = {std::uint32_t(x), std::uint32_t(y), std::uint32_t(width),
                                     std::uint32_t(height)};
  xcb_configure_window(connection, window,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       geometry);
  xcb_flush(connection);
}

void ActivateWindow(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  // Mapping and raising are asked for directly, so they also work with no window manager running;
  // the message further down needs one to act on it.
  xcb_map_window(connection, window);
  const uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  // Source 2 (a pager) asks the window manager to obey without focus-stealing
  // checks, as a user's choice in a task bar would.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
  message.data.data32[0] = 2;
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, RootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

void SkipTaskbar(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const auto states = ReadValues(connection, window, state, XCB_ATOM_ATOM);
  // The property is appended to below, so without this check a repeated call would list the state
  // twice. Appending keeps the states already there.
  if (std::find(states.begin(), states.end(), skip) != states.end()) return;
  // Qt keeps the states it finds when it maps the window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skip);
  xcb_flush(connection);
}

}  // namespace korvo::win::x11

namespace korvo::win {
namespace {

// Opens a connection of its own to the display named by DISPLAY and closes it again, as Qt has
// none yet.
bool DisplayReachable() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns a connection object even when it fails, so only the error code tells, and
  // the object has to be disconnected in both cases.
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

bool ChooseDisplayPlatform() {
  // A platform set from outside is accepted without testing the display. A variable set to nothing
  // counts as unset, and the choice below then replaces it.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  if (!DisplayReachable()) {
    std::fprintf(stderr, "korvo: cannot open the display; set DISPLAY to a running X server\n");
    return false;
  }
  // The system's cross-process window operations need X11, also under Wayland.
  qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}

// Without an xcb connection the result is 0 as well, so DisplayConnectionLost does not report a
// loss on another platform.
int DisplayConnectionError() {
  xcb_connection_t* connection = x11::Connection();
  return connection ? xcb_connection_has_error(connection) : 0;
}

void SayDisplayConnectionBroke(int xcb_error) {
  // Each detector that finds the break says it; the first one is enough.
  static std::atomic<bool> said{false};
  // The exchange reads and sets the flag in one step, so of two threads arriving together only one
  // gets false and prints; the error code of the later one is dropped.
  if (said.exchange(true)) return;
  std::fprintf(stderr, "The X11 connection broke: I/O error (code %d)\n", xcb_error);
}

}  // namespace korvo::win
