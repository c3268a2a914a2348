// An X client for the desktop tests, on $DISPLAY:
//   panel EDGE SIZE [FROM TO]
//                           a dock along the edge of the screen (top,
//                           bottom, left or right) that reserves SIZE pixels
//                           (_NET_WM_STRUT_PARTIAL) from FROM to TO along it
//                           (the whole edge without them; one monitor's part
//                           of it with them); prints its id and stays until
//                           killed
//   message WINDOW FORMAT TYPE V0 V1 V2 V3 V4
//                           sends WINDOW a client message of the atom TYPE,
//                           in FORMAT (8, 16 or 32), as any client on the
//                           display can, and ends once the server has it
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

void RoundTrip(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The dock's place and its strut: left, right, top, bottom, then the start
// and end of each edge's span.
struct Dock {
  std::int16_t x, y;
  std::uint16_t width, height;
  std::uint32_t strut[12];
};

// The span runs from..to along the edge, both included.
bool DockAlong(const std::string& edge, std::uint32_t size, std::uint32_t from, std::uint32_t to,
               const xcb_screen_t* screen, Dock* dock) {
  const std::uint16_t width = screen->width_in_pixels, height = screen->height_in_pixels;
  const auto start = std::int16_t(from);
  const auto length = std::uint16_t(to - from + 1);
  if (edge == "top") {
    *dock = {start, 0, length, std::uint16_t(size), {0, 0, size, 0, 0, 0, 0, 0, from, to, 0, 0}};
  } else if (edge == "bottom") {
    *dock = {start,
             std::int16_t(height - size),
             length,
             std::uint16_t(size),
             {0, 0, 0, size, 0, 0, 0, 0, 0, 0, from, to}};
  } else if (edge == "left") {
    *dock = {0, start, std::uint16_t(size), length, {size, 0, 0, 0, from, to, 0, 0, 0, 0, 0, 0}};
  } else if (edge == "right") {
    *dock = {std::int16_t(width - size),
             start,
             std::uint16_t(size),
             length,
             {0, size, 0, 0, 0, 0, from, to, 0, 0, 0, 0}};
  } else {
    return false;
  }
  return true;
}

int ShowPanel(xcb_connection_t* connection, char** argv, int count) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const std::string edge = argv[0];
  const auto size = std::uint32_t(std::atoi(argv[1]));
  const bool across = edge == "top" || edge == "bottom";
  const std::uint32_t whole = (across ? screen->width_in_pixels : screen->height_in_pixels) - 1u;
  const auto from = count == 4 ? std::uint32_t(std::atoi(argv[2])) : 0u;
  const auto to = count == 4 ? std::uint32_t(std::atoi(argv[3])) : whole;
  Dock place{};
  if (from > to || !DockAlong(edge, size, from, to, screen, &place)) return 2;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, place.x, place.y,
                    place.width, place.height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                      place.strut);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STRUT"),
                      XCB_ATOM_CARDINAL, 32, 4, place.strut);
  xcb_map_window(connection, window);
  RoundTrip(connection);
  std::printf("panel %u\n", window);
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
  return 0;
}

int SendMessage(xcb_connection_t* connection, char** argv) {
  const auto window = xcb_window_t(std::strtoul(argv[0], nullptr, 0));
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = std::uint8_t(std::atoi(argv[1]));
  event.window = window;
  event.type = Atom(connection, argv[2]);
  for (int i = 0; i < 5; ++i)
    event.data.data32[i] = std::uint32_t(std::strtoul(argv[3 + i], nullptr, 0));
  xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&event));
  RoundTrip(connection);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 3;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "panel" && (argc == 4 || argc == 6))
    return ShowPanel(connection, argv + 2, argc - 2);
  if (command == "message" && argc == 10) return SendMessage(connection, argv + 2);
  return 2;
}
