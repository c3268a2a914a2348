// Signals a test sends, only ever to a live process it started: a process id
// of 0 or 1, which a QProcess reports once its program has gone or never
// started, would signal the test's own process group (ctest's, and whatever
// started it) or every process there is.
#pragma once

#include <QProcess>
#include <QtGlobal>

namespace korvo::test {

// Sends the signal to the process, or to its whole group when the process
// leads one (setsid). Refuses, with a test failure that says so, any id that
// is not a process the test started; returns whether the signal went.
bool SignalProcess(qint64 pid, int signal_number);
bool SignalProcessGroup(qint64 leader_pid, int signal_number);

// The same for a running QProcess; a process that has gone is not an error.
bool SignalRunning(const QProcess& process, int signal_number);
bool SignalRunningGroup(const QProcess& process, int signal_number);

}  // namespace korvo::test
