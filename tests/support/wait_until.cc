#include "support/wait_until.h"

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

// Runs the event loop for the time, handling events as they come.
void RunEventLoop(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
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
