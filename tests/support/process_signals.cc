/*
 * Passes every signal through one guarded kill() call; the QProcess variants first check that the
 * process is running, so one that has ended yields false without reaching the guard and its test
 * failure.
 */
#include "support/process_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace korvo::test {
namespace {

bool Signal(qint64 pid, int signal_number, bool whole_group) {
  if (pid <= 1) {
    ADD_FAILURE() << "refused to send signal " << signal_number << " to process id " << pid
                  << ": the program was never started, or has gone";
    return false;
  }
  // kill() reads a negative id as a group: 1234 becomes -1234 and reaches the members of group
  // 1234.
  return kill(whole_group ? -pid_t(pid) : pid_t(pid), signal_number) == 0;
}

}  // namespace

bool SignalProcess(qint64 pid, int signal_number) { return Signal(pid, signal_number, false); }

bool SignalProcessGroup(qint64 leader_pid, int signal_number) {
  return Signal(leader_pid, signal_number, true);
}

bool SignalRunning(const QProcess& process, int signal_number) {
  return process.state() != QProcess::NotRunning &&
         SignalProcess(process.processId(), signal_number);
}

bool SignalRunningGroup(const QProcess& process, int signal_number) {
  return process.state() != QProcess::NotRunning &&
         SignalProcessGroup(process.processId(), signal_number);
}

}  // namespace korvo::test
