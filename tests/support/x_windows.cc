/*
 * Reads facts about windows from an X server over one xcb connection held for the object's life.
 * Searches walk the window tree from the root and hand each window's property values to a matcher;
 * looking up by title and by process differ in the properties asked for and in that matcher. Reads
 * of a single window take its id as text and turn it back into a number. A lost connection or a
 * window that has gone gives an empty result, not an error.
 */
#include "support/x_windows.h"

#include <poll.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace korvo::test {

namespace {

// xcb hands each reply over to be freed with free().
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

// The longest property value read, in 32-bit units: far beyond a title.
constexpr uint32_t kPropertyLength = 4096;

}  // namespace

// The root is set only after the connection and the screen are both found, and Usable() relies on
// that.
XWindows::XWindows(const QString& display) {
  int screen_number = 0;
  connection_ = xcb_connect(display.toLocal8Bit().constData(), &screen_number);
  if (xcb_connection_has_error(connection_)) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // The display name carries the screen number: ":5.1" gives 1, so the iterator moves one step
  // past the first screen.
  for (int i = 0; i < screen_number && screens.rem; ++i) xcb_screen_next(&screens);
  if (screens.rem) root_ = screens.data->root;
}

// xcb_connect returns an object even when connecting fails, and it must be released here all the
// same.
XWindows::~XWindows() { xcb_disconnect(connection_); }

// The 1 asks for an existing atom only, so a name no client has used yet gives XCB_ATOM_NONE
// instead of being created.
xcb_atom_t XWindows::Atom(const char* name) const {
  Owned<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 1, uint16_t(std::strlen(name)), name), nullptr));
  return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The matcher gets one value per property, in the order of the list, so it may index them by
// position.
QStringList XWindows::Search(const std::vector<xcb_atom_t>& properties, bool shown_only,
                             const std::function<bool(const std::vector<Value>&)>& matches) const {
  QStringList found;
  if (!Usable()) return found;
  // One level of the tree at a time, its requests sent together: the
  // matching windows of a level, then each child's own levels in turn. A
  // window that goes meanwhile answers nothing and is passed over.
  std::function<void(xcb_window_t)> search_under = [&](xcb_window_t parent) {
    Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_property_cookie_t> values;
    for (int i = 0; i < count; ++i) {
      attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
      for (xcb_atom_t property : properties)
        values.push_back(xcb_get_property(connection_, 0, children[i], property,
                                          XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyLength));
    }
    for (int i = 0; i < count; ++i) {
      // Replies are collected for hidden windows too, since xcb keeps an unclaimed reply in
      // memory.
      Owned<xcb_get_window_attributes_reply_t> facts(
          xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
      // Viewable means that the window and all its ancestors are mapped; a mapped child of an
      // unmapped parent does not count as shown.
      const bool shown = facts && facts->map_state == XCB_MAP_STATE_VIEWABLE;
      std::vector<Value> window_values;
      // Values lie window by window: with two properties, the second value of window 3 is at 3 * 2
      // + 1 = 7.
      for (size_t j = 0; j < properties.size(); ++j) {
        Owned<xcb_get_property_reply_t> value(
            xcb_get_property_reply(connection_, values[i * properties.size() + j], nullptr));
        // Added before the reply is checked, so that a failed read still holds its place in the
        // list.
        Value& read = window_values.emplace_back();
        if (!value) continue;
        read.type = value->type;
        read.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(value.get())),
                                xcb_get_property_value_length(value.get()));
      }
      if ((shown || !shown_only) && matches(window_values)) found << QString::number(children[i]);
    }
    // The search goes below hidden and matching windows as well, because a window manager's frame
    // holds the client window as a descendant.
    for (int i = 0; i < count; ++i) search_under(children[i]);
  };
  search_under(root_);
  return found;
}

QStringList XWindows::Named(const QString& title_pattern, bool shown_only) const {
  const QRegularExpression pattern(title_pattern, QRegularExpression::CaseInsensitiveOption);
  const xcb_atom_t utf8 = Atom("UTF8_STRING");
  return Search(
      {Atom("_NET_WM_NAME"), XCB_ATOM_WM_NAME}, shown_only, [&](const std::vector<Value>& names) {
        // The newer UTF-8 title wins whenever it is set; WM_NAME is only the fallback.
        const Value& name = names[0].type != XCB_ATOM_NONE ? names[0] : names[1];
        if (name.type == XCB_ATOM_NONE) return false;
        const QString title =
            name.type == utf8 ? QString::fromUtf8(name.bytes) : QString::fromLatin1(name.bytes);
        return pattern.match(title).hasMatch();
      });
}

QStringList XWindows::ShownOf(qint64 pid) const {
  return Search({Atom("_NET_WM_PID")}, true, [&](const std::vector<Value>& owners) {
    quint32 owner = 0;
    // A process id is a single 32-bit number, so a value of any length but 4 bytes is refused
    // before the copy.
    if (owners[0].type != XCB_ATOM_CARDINAL || owners[0].bytes.size() != sizeof owner) return false;
    std::memcpy(&owner, owners[0].bytes.constData(), sizeof owner);
    return owner == pid;
  });
}

// False also for a property that is empty or not made of 32-bit numbers, such as a string.
bool XWindows::RootHas(const char* property) const { return !Numbers(root_, property).empty(); }

QRect XWindows::WorkArea() const {
  const std::vector<quint32> area = Numbers(root_, "_NET_WORKAREA");
  // The property holds four numbers per virtual desktop; the first four, x, y, width and height,
  // belong to the first desktop.
  return area.size() < 4 ? QRect() : QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

QRect XWindows::ClientRect(const QString& window) const {
  // Base 0 reads both "26" and "0x1a" as 26; text that is no number gives 0, which is XCB_NONE.
  const xcb_window_t id = window.toUInt(nullptr, 0);
  if (!Usable() || id == XCB_NONE) return QRect();
  const xcb_get_geometry_cookie_t geometry_asked = xcb_get_geometry(connection_, id);
  // The geometry's own x and y are relative to the parent, often a frame, so the window's corner
  // (0, 0) is translated to the root instead.
  const xcb_translate_coordinates_cookie_t place_asked =
      xcb_translate_coordinates(connection_, id, root_, 0, 0);
  Owned<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection_, geometry_asked, nullptr));
  Owned<xcb_translate_coordinates_reply_t> place(
      xcb_translate_coordinates_reply(connection_, place_asked, nullptr));
  if (!geometry || !place) return QRect();
  return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

std::vector<quint32> XWindows::Numbers(const QString& window, const char* property) const {
  return Numbers(xcb_window_t(window.toUInt(nullptr, 0)), property);
}

std::vector<quint32> XWindows::Numbers(xcb_window_t window, const char* property) const {
  std::vector<quint32> numbers;
  if (!Usable() || window == XCB_NONE) return numbers;
  Owned<xcb_get_property_reply_t> value(
      xcb_get_property_reply(connection_,
                             xcb_get_property(connection_, 0, window, Atom(property),
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, kPropertyLength),
                             nullptr));
  if (!value || value->format != 32) return numbers;
  const auto* values = static_cast<const quint32*>(xcb_get_property_value(value.get()));
  // The length is in bytes: 16 bytes make four numbers.
  numbers.assign(values, values + xcb_get_property_value_length(value.get()) / 4);
  return numbers;
}

bool XWindows::AnswersPing(const QString& window, std::chrono::milliseconds timeout) const {
  const xcb_window_t id = window.toUInt(nullptr, 0);
  const xcb_atom_t protocols = Atom("WM_PROTOCOLS"), ping = Atom("_NET_WM_PING");
  if (!Usable() || id == XCB_NONE || protocols == XCB_ATOM_NONE || ping == XCB_ATOM_NONE)
    return false;
  // The answer goes to the root window, for the clients that listen there.
  const auto listen = [&](uint32_t mask) {
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  };
  listen(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = protocols;
  // Told from the window manager's own pings by the test's process id.
  const auto token = uint32_t(getpid());
  message.data.data32[0] = ping;
  message.data.data32[1] = token;
  message.data.data32[2] = id;
  xcb_send_event(connection_, 0, id, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // Requests wait in xcb's buffer until flushed; without this the loop below could wait for an
  // answer to a message not yet sent.
  xcb_flush(connection_);
  const auto is_answer = [&](const xcb_generic_event_t* event) {
    // The top bit marks an event sent by another client, so 161 becomes 33, the client message
    // type.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
    return answer->type == protocols && answer->data.data32[0] == ping &&
           answer->data.data32[1] == token && answer->data.data32[2] == id;
  };
  bool answered = false;
  const QDeadlineTimer deadline(timeout);
  while (!answered && !deadline.hasExpired() && !xcb_connection_has_error(connection_)) {
    pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
    poll(&readable, 1, int(deadline.remainingTime()));
    // Takes everything queued, since events xcb has already read would not wake poll again. An
    // answer once found stays found while the rest are freed.
    while (Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
      answered = answered || is_answer(event.get());
  }
  listen(XCB_EVENT_MASK_NO_EVENT);
  // Once the server has the change, no more come; what came meanwhile is
  // no one's.
  Owned<xcb_get_input_focus_reply_t> round_trip(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  // A late answer left in the queue would carry the same token and window id, and the next ping of
  // that window would take it for its own.
  while (Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
  }
  return answered;
}

// An xcb connection error is permanent, so once this turns false it stays false.
bool XWindows::Usable() const {
  return root_ != XCB_NONE && !xcb_connection_has_error(connection_);
}

}  // namespace korvo::test
