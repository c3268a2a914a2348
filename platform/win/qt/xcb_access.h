// The application's xcb connection and what every request of the window
// layer needs: replies that free themselves, the root window, atoms by name
// and property values. Only used on the UI thread.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace korvo::win::x11 {

// A reply of the X server; xcb hands it over to be freed with free().
struct FreeXcbReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, FreeXcbReply>;

// Null without the xcb platform.
xcb_connection_t* Connection();
xcb_window_t RootWindow(xcb_connection_t* connection);
// Atoms by name, made once per run.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name);
// The 32-bit values of a window property of the given type; empty when it is
// not there.
std::vector<std::uint32_t> ReadValues(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property, xcb_atom_t type);

}  // namespace korvo::win::x11
