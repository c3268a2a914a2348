#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace korvo::test {
namespace {

// The longest time between two checks of a condition: a check may start a
// tool (xdotool, xprop), which must not compete with the program under test
// on a busy machine.
constexpr std::chrono::milliseconds kLongestCheckInterval(50);

// Handles events as they come for the time. Not a loop of its own: once the
// program has quit its message loop, a new event loop would return at once.
void RunEventLoop(std::chrono::milliseconds duration) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  for (qint64 left = duration.count(); left > 0; left = duration.count() - timer.elapsed()) {
    wake.start(std::chrono::milliseconds(left));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  QElapsedTimer timer;
  timer.start();
  // Checked at once, then at intervals that grow: what holds soon is seen
  // soon, and a long wait checks twenty times a second.
  std::chrono::milliseconds interval(1);
  while (!condition()) {
    const std::chrono::milliseconds left(timeout.count() - timer.elapsed());
    if (left.count() <= 0) return false;
    RunEventLoop(std::min(interval, left));
    interval = std::min(interval * 2, kLongestCheckInterval);
  }
  return true;
}

void RunEventsFor(std::chrono::milliseconds duration) { RunEventLoop(duration); }

}  // namespace korvo::test
