/*
 * Borrows Qt's X connection and asks the server over it for atoms and property values, waiting for
 * each reply.
 */
#include "qt/xcb_access.h"

#include <QGuiApplication>
#include <map>

namespace korvo::win::x11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  // The iterator starts at the first screen, whichever one the connection was opened for.
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  static std::map<std::string, xcb_atom_t> atoms;
  if (auto found = atoms.find(name); found != atoms.end()) return found->second;
  const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr));
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  // A failed request is not remembered, so the next call with that name asks the server again.
  if (atom != XCB_ATOM_NONE) atoms[name] = atom;
  return atom;
}

std::vector<std::uint32_t> ReadValues(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type) {
  // Reads at most 65536 units of 32 bits; a longer property is cut off there.
  const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 1 << 16), nullptr));
  if (!reply || reply->type != type || reply->format != 32) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes make three values.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace korvo::win::x11
