/*
 * Runs the test X client as a panel process on the session's display, and polls the window
 * manager's work area until it equals an expected rectangle.
 */
#include "support/desktop_dock.h"

#include <QProcessEnvironment>

#include "support/wait_until.h"

namespace korvo::test {

DesktopDock::DesktopDock(const XSession& x, const QString& edge, int size,
                         std::optional<QPair<int, int>> span) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", x.display());
  process_.setProcessEnvironment(environment);
  QStringList arguments{"panel", edge, QString::number(size)};
  if (span) arguments << QString::number(span->first) << QString::number(span->second);
  process_.start(KORVO_X_TEST_CLIENT, arguments);
  // The client's first output is the sign that it is ready; ready_ stays false when it cannot
  // start or prints nothing within 10 seconds.
  ready_ = process_.waitForReadyRead(10000);
}

void DesktopDock::Remove() {
  process_.kill();
  process_.waitForFinished(5000);
}

bool WorkAreaBecomes(const XSession& x, const QRect& area, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return x.windows().WorkArea() == area; }, timeout);
}

}  // namespace korvo::test
