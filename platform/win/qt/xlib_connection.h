// Xlib's side of the application's X connection, which Qt shares with xcb.
// Implemented in qt/xlib_connection.cc, apart from the xcb code, whose names
// Xlib's macros would clash with.
#pragma once

namespace korvo::win::x11 {

// Xlib ends the process when a call finds the connection broken, from
// whichever thread made it (Qt flushes through it, the engine draws through
// it on threads of its own). From now on such a call says so on standard
// error as Qt does ("The X11 connection broke: ...") and calls `stop`, which
// must not return: Xlib cannot be used again.
void OnXlibConnectionBroken(void (*stop)());

}  // namespace korvo::win::x11
