#include "support/quit_check.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace korvo::test {

bool QuitsMessageLoop(const std::function<void()>& action) {
  constexpr int kNotQuit = 2;
  int result = kNotQuit;
  // Inside the application's own loop: its exec() clears the quit state that
  // an earlier quit leaves behind, before and after.
  QTimer::singleShot(0, [&] {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, action);
    // Queued after the action: ends the loop only if the action did not.
    QTimer::singleShot(0, &loop, [&loop] {
      if (loop.isRunning()) loop.exit(kNotQuit);
    });
    result = loop.exec();
    QCoreApplication::exit(0);
  });
  QCoreApplication::exec();
  return result == 0;
}

}  // namespace korvo::test
