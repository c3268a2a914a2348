#include "qt/x11_connection.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace korvo::win::x11 {
namespace {

// A reply of the X server; xcb hands it over to be freed with free().
struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Atoms by name, made once per run.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  static std::map<std::string, xcb_atom_t> atoms;
  if (auto found = atoms.find(name); found != atoms.end()) return found->second;
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr));
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  if (atom != XCB_ATOM_NONE) atoms[name] = atom;
  return atom;
}

// The 32-bit values of a window property of the given type; empty when it is
// not there.
std::vector<std::uint32_t> ReadValues(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1 << 16), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The window manager's list of client windows, bottom first, or nothing when
// no window manager publishes one.
std::vector<XWindow> WindowManagerClientList(xcb_connection_t* connection) {
  const xcb_window_t root = RootWindow(connection);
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
  return {children, children + xcb_query_tree_children_length(reply.get())};
}

}  // namespace

bool Available() { return Connection() != nullptr; }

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
  if (windows.empty()) windows = RootChildren(connection);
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
  return reply != nullptr;
}

std::optional<std::vector<std::uint32_t>> FrameExtents(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  auto extents =
      ReadValues(connection, window, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (extents.size() != 4) return std::nullopt;
  return extents;
}

std::optional<std::vector<std::uint32_t>> AskFrameExtents(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return std::nullopt;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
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
  const XcbReply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, window, RootWindow(connection), 0, 0),
      nullptr));
  if (!reply) return std::nullopt;
  return std::make_pair(int(reply->dst_x), int(reply->dst_y));
}

void MarkNormalWindow(XWindow window) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  const xcb_atom_t normal = Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &normal);
  xcb_flush(connection);
}

void PlaceInDevicePixels(XWindow window, int x, int y, int width, int height, bool fixed_size) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  if (fixed_size) {
    // WM_SIZE_HINTS: flags, four unused fields, the minimum and maximum size,
    // increments, aspects, base size and gravity. Flags: the program gave the
    // place and size (PPosition, PSize) and both limits (PMinSize, PMaxSize).
    constexpr std::uint32_t kPlaceSizeAndLimits = 4 | 8 | 16 | 32;
    const std::uint32_t hints[18] = {kPlaceSizeAndLimits,
                                     0,
                                     0,
                                     0,
                                     0,
                                     std::uint32_t(width),
                                     std::uint32_t(height),
                                     std::uint32_t(width),
                                     std::uint32_t(height)};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  }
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
  if (std::find(states.begin(), states.end(), skip) != states.end()) return;
  // Qt keeps the states it finds when it maps the window.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skip);
  xcb_flush(connection);
}

namespace {

constexpr char kPostedMessageType[] = "_KORVO_POSTED_MESSAGE";

// The event of a native event filter as a client message of that type, or
// null.
const xcb_client_message_event_t* ClientMessage(const QByteArray& type, void* event,
                                                const std::string& message_type) {
  if (type != "xcb_generic_event_t") return nullptr;
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  if ((generic->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return nullptr;
  const auto* message = static_cast<const xcb_client_message_event_t*>(event);
  xcb_connection_t* connection = Connection();
  if (!connection || message->type != Atom(connection, message_type)) return nullptr;
  return message;
}

class PostedMessageFilter : public QAbstractNativeEventFilter {
 public:
  explicit PostedMessageFilter(PostedMessageReceiver receiver) : receiver_(receiver) {}

  bool nativeEventFilter(const QByteArray& type, void* event, qintptr*) override {
    const xcb_client_message_event_t* message = ClientMessage(type, event, kPostedMessageType);
    if (!message) return false;
    if (message->format == 32) {
      const std::uint32_t* values = message->data.data32;
      receiver_(message->window, values[0], values[1], LPARAM(std::int32_t(values[2])));
    }
    return true;
  }

 private:
  PostedMessageReceiver receiver_;
};

class CloseRequestFilter : public QAbstractNativeEventFilter {
 public:
  explicit CloseRequestFilter(CloseRequestReceiver receiver) : receiver_(receiver) {}

  bool nativeEventFilter(const QByteArray& type, void* event, qintptr*) override {
    const xcb_client_message_event_t* message = ClientMessage(type, event, "WM_PROTOCOLS");
    if (!message || message->format != 32 ||
        message->data.data32[0] != Atom(Connection(), "WM_DELETE_WINDOW"))
      return false;
    return receiver_(message->window);
  }

 private:
  CloseRequestReceiver receiver_;
};

class RootPropertyFilter : public QAbstractNativeEventFilter {
 public:
  RootPropertyFilter(std::vector<xcb_atom_t> atoms, void (*changed)())
      : atoms_(std::move(atoms)), changed_(changed) {}

  bool nativeEventFilter(const QByteArray& type, void* event, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = Connection();
    if (connection && notify->window == RootWindow(connection) &&
        std::find(atoms_.begin(), atoms_.end(), notify->atom) != atoms_.end())
      changed_();
    return false;
  }

 private:
  const std::vector<xcb_atom_t> atoms_;
  void (*const changed_)();
};

}  // namespace

void SendPostedMessage(XWindow window, UINT message, WPARAM wparam, LPARAM lparam) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = Atom(connection, kPostedMessageType);
  event.data.data32[0] = message;
  event.data.data32[1] = std::uint32_t(wparam);
  event.data.data32[2] = std::uint32_t(lparam);
  // No event mask: the event goes to the client that made the window.
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  // A round trip: the server has sent it on before a second start ends.
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void ReceivePostedMessages(PostedMessageReceiver receiver) {
  if (!Connection()) return;
  // Lives as long as the application.
  static PostedMessageFilter filter(receiver);
  qApp->installNativeEventFilter(&filter);
}

void WatchRootProperties(const std::vector<std::string>& names, void (*changed)()) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  std::vector<xcb_atom_t> atoms;
  for (const std::string& name : names) atoms.push_back(Atom(connection, name));
  // Lives as long as the application.
  static std::vector<std::unique_ptr<RootPropertyFilter>> filters;
  filters.push_back(std::make_unique<RootPropertyFilter>(std::move(atoms), changed));
  qApp->installNativeEventFilter(filters.back().get());
  // Added to the events Qt already has the root window send this client.
  const xcb_window_t root = RootWindow(connection);
  const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, root), nullptr));
  const std::uint32_t mask =
      (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
}

void ReceiveCloseRequests(CloseRequestReceiver receiver) {
  if (!Connection()) return;
  // Lives as long as the application.
  static CloseRequestFilter filter(receiver);
  qApp->installNativeEventFilter(&filter);
}

}  // namespace korvo::win::x11

namespace korvo::win {
namespace {

bool DisplayReachable() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

bool ChooseDisplayPlatform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return true;
  if (!DisplayReachable()) {
    std::fprintf(stderr, "korvo: cannot open the display; set DISPLAY to a running X server\n");
    return false;
  }
  // The system's cross-process window operations need X11, also under Wayland.
  qputenv("QT_QPA_PLATFORM", "xcb");
  return true;
}

bool DisplayConnectionLost() {
  xcb_connection_t* connection = x11::Connection();
  return connection && xcb_connection_has_error(connection) != 0;
}

}  // namespace korvo::win
