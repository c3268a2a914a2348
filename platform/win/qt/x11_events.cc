// Events from the X server that the window layer takes before Qt sees them:
// messages from other processes, the window manager's close requests and
// placement reports, and changes of the root window's properties.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "qt/x11_connection.h"
#include "qt/xcb_access.h"

namespace korvo::win::x11 {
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

class PlacementFilter : public QAbstractNativeEventFilter {
 public:
  explicit PlacementFilter(PlacementReceiver receiver) : receiver_(receiver) {}

  bool nativeEventFilter(const QByteArray& type, void* event, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // Sent by a client (the window manager), with the place in root
    // coordinates; the server's own gives the place inside the frame.
    if (generic->response_type != (XCB_CONFIGURE_NOTIFY | 0x80)) return false;
    const auto* notify = static_cast<const xcb_configure_notify_event_t*>(event);
    if (notify->event == notify->window)
      receiver_(notify->window, notify->x, notify->y, notify->width, notify->height);
    return false;
  }

 private:
  PlacementReceiver receiver_;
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

void ReceivePlacementReports(PlacementReceiver receiver) {
  if (!Connection()) return;
  // Lives as long as the application.
  static PlacementFilter filter(receiver);
  qApp->installNativeEventFilter(&filter);
}

}  // namespace korvo::win::x11
