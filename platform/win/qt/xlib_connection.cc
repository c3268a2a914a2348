#include "qt/xlib_connection.h"

// Qt's headers and the layer's first: Xlib's macros (Bool, Status) break
// them.
// clang-format off
#include <QGuiApplication>

#include "qt/x11_connection.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
// clang-format on

namespace korvo::win::x11 {
namespace {

void (*g_stop)() = nullptr;

int SayConnectionBroke(Display* display) {
  xcb_connection_t* connection = XGetXCBConnection(display);
  SayDisplayConnectionBroke(connection ? xcb_connection_has_error(connection) : 0);
  return 0;
}

// Xlib's own would exit, from wherever the call was made.
void Stop(Display*, void*) { g_stop(); }

}  // namespace

void OnXlibConnectionBroken(void (*stop)()) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->display()) return;
  g_stop = stop;
  XSetIOErrorHandler(SayConnectionBroke);
  XSetIOErrorExitHandler(x11->display(), Stop, nullptr);
}

}  // namespace korvo::win::x11
