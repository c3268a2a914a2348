// The environment the tests start the helper process in.
#pragma once

#include <QProcessEnvironment>

namespace korvo::test {

// The helper on a pinned environment: no display, no chosen platform.
inline QProcessEnvironment HelperEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  return environment;
}

}  // namespace korvo::test
