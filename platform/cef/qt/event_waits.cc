#include "qt/event_waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace korvo::cef {
namespace {

// How often a wait looks at its condition between events.
constexpr int kConditionCheckMs = 10;

}  // namespace

void RunEventsWhile(const std::function<bool()>& condition, qint64 limit_ms,
                    QEventLoop::ProcessEventsFlags flags) {
  QElapsedTimer timer;
  timer.start();
  QTimer wake;
  wake.start(kConditionCheckMs);
  while (condition() && !timer.hasExpired(limit_ms))
    QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
}

}  // namespace korvo::cef
