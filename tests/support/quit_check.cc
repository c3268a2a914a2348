#include "support/quit_check.h"

#include <QEventLoop>
#include <QTimer>

namespace korvo::test {

bool QuitsMessageLoop(const std::function<void()>& action) {
  constexpr int kNotQuit = 2;
  QEventLoop loop;
  QTimer::singleShot(0, &loop, action);
  // Queued after the action: ends the loop only if the action did not.
  QTimer::singleShot(0, &loop, [&loop] {
    if (loop.isRunning()) loop.exit(kNotQuit);
  });
  return loop.exec() != kNotQuit;
}

}  // namespace korvo::test
