// Kept apart from the helper's other code: Xlib's macros (Bool, Status, None)
// clash with the window layer's names.
#include "display_sync.h"

// clang-format off
#include <QGuiApplication>

#include <X11/Xlib.h>
// clang-format on

void SyncWithDisplay() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->display()) XSync(x11->display(), False);
}
