// A dock of the test's own on the desktop (the test X client's panel): a
// window along an edge of the screen that reserves room there
// (_NET_WM_STRUT_PARTIAL), from..to along the edge or all of it. There until
// the object goes.
#pragma once

#include <QPair>
#include <QProcess>
#include <QRect>
#include <QString>
#include <chrono>
#include <optional>

#include "support/x_session.h"

namespace korvo::test {

class DesktopDock {
 public:
  DesktopDock(const XSession& x, const QString& edge, int size,
              std::optional<QPair<int, int>> span = std::nullopt);
  ~DesktopDock() { Remove(); }
  DesktopDock(const DesktopDock&) = delete;
  DesktopDock& operator=(const DesktopDock&) = delete;

  bool ready() const { return ready_; }
  void Remove();

 private:
  QProcess process_;
  bool ready_ = false;
};

// Whether the window manager's work area (_NET_WORKAREA's first rectangle)
// comes to be the area in time.
bool WorkAreaBecomes(const XSession& x, const QRect& area, std::chrono::milliseconds timeout);

}  // namespace korvo::test
