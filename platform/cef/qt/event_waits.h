// Bounded waits on the main thread that keep the event loop turning, for the
// engine's own work that Chromium reports no end of.
#pragma once

#include <QEventLoop>
#include <QtGlobal>
#include <functional>

namespace korvo::cef {

// Runs the loop while the condition holds, for at most the given time,
// sleeping while no event comes: the engine's own threads need the CPU for
// what is waited for.
void RunEventsWhile(const std::function<bool()>& condition, qint64 limit_ms,
                    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

}  // namespace korvo::cef
