// An X client for the desktop tests, on $DISPLAY:
//   panel HEIGHT            a dock along the top edge that reserves HEIGHT
//                           pixels (_NET_WM_STRUT_PARTIAL); prints its id and
//                           stays until killed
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

int ShowPanel(xcb_connection_t* connection, std::uint32_t height) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0,
                    screen->width_in_pixels, std::uint16_t(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  const xcb_atom_t dock = Atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
  // left, right, top, bottom, then the start and end of each edge's span.
  const std::uint32_t strut[12] = {0, 0, height, 0, 0, 0, 0, 0, 0, screen->width_in_pixels - 1u,
                                   0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                      Atom(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STRUT"),
                      XCB_ATOM_CARDINAL, 32, 4, strut);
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
  if (command == "panel" && argc == 3)
    return ShowPanel(connection, std::uint32_t(std::atoi(argv[2])));
  if (command == "message" && argc == 10) return SendMessage(connection, argv + 2);
  return 2;
}
