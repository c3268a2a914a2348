// The process's end: the one request every cause goes through, its states,
// the termination signals, the lost display and the time limit.
#include "win/process_end.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <atomic>
#include <cstdio>

#include "qt/event_watch.h"
#include "qt/x11_connection.h"
#include "qt/xlib_connection.h"
#include "win/nested_loops.h"
#include "win/windows.h"

QT_BEGIN_NAMESPACE
// QtCore's own end of the application, which QCoreApplication's destructor
// calls: runs the post routines libraries registered with qAddPostRoutine
// (Qt WebEngine tears its context down there, writing what pages stored).
// QtCore exports it for QtWidgets but no header declares it; configuring the
// build checks that it is there.
Q_CORE_EXPORT void qt_call_post_routines();
QT_END_NAMESPACE

namespace korvo::win {
namespace {

// The pseudo-handle of the current process, as on Win32.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(-1);

// Read in signal handlers and on Xlib's threads: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
std::atomic<int> g_state{int(EndState::kRunning)};
// The signal the process ends by; 0: it exits with g_end_code.
std::atomic<int> g_end_signal{0};
std::atomic<int> g_end_code{0};
std::atomic<bool> g_display_lost{false};
// Main thread only.
EndCause g_end_cause = EndCause::kWindowClosed;

// Written by the signal handler, read on the main thread.
int g_signal_pipe[2] = {-1, -1};

// Set by HandleProcessEnd: the program's entry owns the process's end.
bool g_program_owns_end = false;

EndState State() { return EndState(g_state.load()); }
void SetState(EndState state) { g_state.store(int(state)); }

std::function<bool()>& EndWork() {
  static std::function<bool()> work;
  return work;
}

// Async-signal-safe: the time limit's handler and the end itself.
[[noreturn]] void EndNow() {
  if (const int signal_number = g_end_signal.load()) {
    signal(signal_number, SIG_DFL);
    // Inside that signal's own handler the signal is blocked, and raise()
    // would only leave it pending.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal_number);
  }
  _exit(g_end_code.load());
}

void OnDeadline(int) { EndNow(); }

// Async-signal-safe.
void ArmDeadline(unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

void OnTerminationSignal(int signal_number) {
  const int saved_errno = errno;
  // A second signal, or one while an end is under way: the process ends now,
  // by this signal.
  if (g_end_signal.exchange(signal_number) != 0 || State() != EndState::kRunning) EndNow();
  // The main thread may be stuck; the time limit holds either way.
  ArmDeadline(kProcessEndLimitSeconds);
  const char byte = char(signal_number);
  [[maybe_unused]] const ssize_t written = write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// kSaving, then kExiting. On the main thread, outside every nested loop, or
// inside one when the display went and the loop cannot be left.
[[noreturn]] void FinishEnd() {
  SetState(EndState::kSaving);
  const bool runtime_may_end = !EndWork() || EndWork()();
  SetState(EndState::kExiting);
  // The application object is never destroyed, so its end runs here.
  if (runtime_may_end) qt_call_post_routines();
  std::fflush(stdout);
  std::fflush(stderr);
  EndNow();
}

// kRunning -> kAnsweringDialogs for the cause: its status, and its time limit
// from now on. False when an end is already under way.
bool BeginEnd(EndCause cause, int status_or_signal) {
  if (State() != EndState::kRunning) return false;
  g_end_cause = cause;
  switch (cause) {
    case EndCause::kWindowClosed:
      g_end_code = status_or_signal;
      break;
    case EndCause::kRunOver:
      g_end_code = 0;
      break;
    case EndCause::kSignal:
      g_end_signal = status_or_signal;
      // Only if raising it fails.
      g_end_code = 128 + status_or_signal;
      break;
    case EndCause::kDisplayLost:
      g_end_code = 1;
      g_display_lost = true;
      break;
  }
  SetState(EndState::kAnsweringDialogs);
  ArmDeadline(kProcessEndLimitSeconds);
  std::fflush(stdout);
  std::fflush(stderr);
  return true;
}

void HideWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // The windows go from the screen now, not after the end work.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Async-signal-safe: the time limit, armed since the end began, ends the
// process.
[[noreturn]] void WaitForDeadline() {
  for (;;) pause();
}

// The display went, seen on the main thread, where nothing may go on from
// here: Qt exits right after its warning, and Xlib cannot be used again.
[[noreturn]] void EndForLostDisplay() {
  g_display_lost = true;
  BeginEnd(EndCause::kDisplayLost, 0);
  // Inside a page's dialog too: the end work sees InNestedLoop() and leaves
  // the engine be.
  if (State() == EndState::kAnsweringDialogs) FinishEnd();
  // The end work (or the runtime's end) was under way and stopped at its
  // first use of the display: what it already handed to the engine's threads
  // (the cookies' commit) is still being written, so the process ends at the
  // time limit, not now.
  WaitForDeadline();
}

// Qt ends the process with exit(1) right after its warning that the display
// connection broke, running static destructors while Chromium's threads
// live. The end takes over at Qt's first warning on the main thread once the
// connection is broken. That warning may be about something that failed on
// the dead connection first (the shared memory for a window's paint): in its
// place, standard error gets the one line that says the display went.
QtMessageHandler g_next_message_handler = nullptr;

void EndOnDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const int display_error =
      type == QtWarningMsg && QThread::currentThread() == QCoreApplication::instance()->thread()
          ? DisplayConnectionError()
          : 0;
  if (!display_error) {
    if (g_next_message_handler) g_next_message_handler(type, context, message);
    return;
  }
  SayDisplayConnectionBroke(display_error);
  EndForLostDisplay();
}

// Qt finds a broken display connection in its X event source and exits on
// the spot, which inside a page's dialog would tear the engine down under the
// dialog's callback. This watch, ahead of Qt's source, sees it first while a
// nested loop runs: the end begins, the dialogs are answered, and the loops
// return.
bool DisplayLostInNestedLoop() {
  return InNestedLoop() && !g_display_lost && DisplayConnectionLost();
}

void BeginEndForLostDisplay() { RequestEnd(EndCause::kDisplayLost); }

// An Xlib call found the connection broken; Xlib cannot be used again, so
// nothing may go on from that call. On the main thread the end takes over
// there; any other thread stops, and the time limit holds even if the main
// thread waits for it.
[[noreturn]] void StopOnXlibConnectionBroken() {
  if (QThread::currentThread() == QCoreApplication::instance()->thread()) EndForLostDisplay();
  g_display_lost = true;
  if (State() == EndState::kRunning) {
    g_end_code = 1;
    ArmDeadline(kProcessEndLimitSeconds);
  }
  WaitForDeadline();
}

void InstallTerminationSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void HandleProcessEnd() {
  if (!g_program_owns_end) {
    if (pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_program_owns_end = true;
    auto* notifier =
        new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
      char byte;
      while (read(g_signal_pipe[0], &byte, 1) > 0) {
      }
      RequestEnd(EndCause::kSignal, g_end_signal.load());
    });
    g_next_message_handler = qInstallMessageHandler(EndOnDisplayLoss);
    WatchAheadOfEvents(DisplayLostInNestedLoop, BeginEndForLostDisplay);
    x11::OnXlibConnectionBroken(StopOnXlibConnectionBroken);
  }
  InstallTerminationSignalHandlers();
}

void ReclaimTerminationSignals() {
  if (g_program_owns_end) InstallTerminationSignalHandlers();
}

void RequestEnd(EndCause cause, int status_or_signal) {
  if (!BeginEnd(cause, status_or_signal)) return;
  if (!g_display_lost) HideWindows();
  if (!InNestedLoop()) FinishEnd();
  AnswerNestedLoops();
  AfterNestedLoops([] { FinishEnd(); });
}

void EndRun() {
  if (g_program_owns_end)
    RequestEnd(EndCause::kRunOver);
  else
    QCoreApplication::exit(0);
}

EndState CurrentEndState() { return State(); }

EndCause CurrentEndCause() { return g_end_cause; }

void SetProcessEndWork(std::function<bool()> work) { EndWork() = std::move(work); }

void ExtendProcessEndLimit(unsigned seconds) { ArmDeadline(seconds); }

bool EventLoopUsable() { return !g_display_lost; }

}  // namespace korvo::win

HANDLE GetCurrentProcess() { return korvo::win::kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  // Only the current process can be ended here: any other handle ends this
  // one too.
  korvo::win::RequestEnd(korvo::win::EndCause::kWindowClosed, int(exit_code));
  return TRUE;
}
