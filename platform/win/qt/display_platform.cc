/*
 * Settles which Qt platform plugin is used by setting an environment variable, after a trial
 * connection to the X server.
 */
#include "win/qt/display_platform.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdio>

namespace korvo::win {
namespace {

bool DisplayReachable() {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
  // xcb_connect returns an object even when it fails, so the error is asked for separately and the
  // connection is released either way.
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

}  // namespace korvo::win
