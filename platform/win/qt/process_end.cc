// The current process and its end: TerminateProcess and the termination
// signals both hide the windows, run the end work within a time limit, then
// end the process.
#include "win/process_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "qt/event_watch.h"
#include "qt/x11_connection.h"
#include "qt/xlib_connection.h"
#include "win/windows.h"

QT_BEGIN_NAMESPACE
// QtCore's own end of the application, which QCoreApplication's destructor
// calls: runs the post routines libraries registered with qAddPostRoutine
// (Qt WebEngine tears its context down there, writing what pages stored).
// QtCore exports it for QtWidgets but no header declares it; configuring the
// build checks that it is there.
Q_CORE_EXPORT void qt_call_post_routines();
QT_END_NAMESPACE

namespace {

// The pseudo-handle of the current process, as on Win32.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(-1);

// How the process ends once the end work is over or the time is up. Read in
// signal handlers, so plain atomic values.
volatile sig_atomic_t g_end_signal = 0;  // set by a termination signal; 0: exit with g_end_code
volatile sig_atomic_t g_end_code = 0;

// Written by the signal handler, read on the main thread.
int g_signal_pipe[2] = {-1, -1};

// Set once the end has begun; read in the signal handler too.
volatile sig_atomic_t g_ending = 0;

// Set when the display connection broke: from then on every turn of the
// event loop ends the process from inside (Qt calls exit).
bool g_display_lost = false;

std::function<bool()>& EndWork() {
  static std::function<bool()> work;
  return work;
}

// Async-signal-safe: the deadline's handler and the end itself.
[[noreturn]] void EndNow() {
  if (g_end_signal) {
    signal(g_end_signal, SIG_DFL);
    raise(g_end_signal);
  }
  _exit(g_end_code);
}

void OnDeadline(int) { EndNow(); }

// Async-signal-safe.
void ArmDeadline(unsigned seconds = korvo::win::kProcessEndLimitSeconds) {
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

void OnTerminationSignal(int signal_number) {
  // A second request, or one while the process already ends: end now.
  if (g_end_signal || g_ending) {
    g_end_signal = signal_number;
    EndNow();
  }
  g_end_signal = signal_number;
  // The main thread may be stuck; the deadline holds either way.
  ArmDeadline();
  const char byte = char(signal_number);
  [[maybe_unused]] const ssize_t written = write(g_signal_pipe[1], &byte, 1);
}

// The answers of the nested loops under way (win::NestedLoopScope),
// innermost last.
std::vector<const std::function<void()>*>& NestedLoops() {
  static std::vector<const std::function<void()>*> loops;
  return loops;
}

// Set once the end work has begun.
bool g_finishing = false;

// Runs on the main thread, outside every nested loop.
[[noreturn]] void FinishEnd() {
  g_finishing = true;
  const bool runtime_may_end = !EndWork() || EndWork()();
  // The application object is never destroyed, so its end runs here.
  if (runtime_may_end) qt_call_post_routines();
  EndNow();
}

// Runs once, on the main thread. Inside a nested loop the end work waits
// until the outermost one has returned; every dialog is answered now.
void EndProcess() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (g_ending) EndNow();
  g_ending = 1;
  ArmDeadline();
  if (!g_display_lost) {
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    // The windows go from the screen now, not after the end work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (NestedLoops().empty()) FinishEnd();
  const std::vector<const std::function<void()>*> loops = NestedLoops();
  for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) (**loop)();
}

// Qt finds a broken display connection in its X event source and exits on
// the spot, which inside a page's dialog would tear the engine down under the
// dialog's callback. This source, ahead of Qt's, sees it first while a
// nested loop runs: it begins the end, which answers the dialogs, and the
// loops return; back in the outer loop Qt's warning finishes the end.
bool DisplayLostInNestedLoop() {
  return !NestedLoops().empty() && !g_display_lost && korvo::win::DisplayConnectionLost();
}

void BeginEndForLostDisplay() {
  g_display_lost = true;
  g_end_code = 1;
  if (!g_ending) EndProcess();
}

// The display went, seen on the main thread where nothing may go on from
// here: Qt exits right after its warning, and Xlib cannot be used again.
[[noreturn]] void EndForLostDisplay() {
  g_display_lost = true;
  g_end_code = 1;
  if (!NestedLoops().empty()) {
    // The dialog's loop cannot be left: the end work sees InNestedLoop() and
    // leaves the engine be.
    std::fflush(stdout);
    if (!g_ending) {
      g_ending = 1;
      ArmDeadline();
    }
    FinishEnd();
  }
  if (!g_ending) EndProcess();
  FinishEnd();
}

QtMessageHandler g_next_message_handler = nullptr;

// Qt ends the process with exit(1) right after its warning that the display
// connection broke; exit() would end it without the end work. The end begins
// (or, when it waited for a page's dialog, finishes) here instead, with Qt's
// status, once the warning is out.
void EndOnDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (g_next_message_handler) g_next_message_handler(type, context, message);
  if (type != QtWarningMsg || g_finishing || !korvo::win::DisplayConnectionLost()) return;
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  // Inside a page's dialog only without the watch of DisplayLostInNestedLoop
  // (no GLib loop).
  EndForLostDisplay();
}

// An Xlib call found the connection broken; Xlib cannot be used again, so
// nothing may go on from that call. On the main thread the end begins there,
// from inside a page's dialog too (leaving the engine be); any other thread
// stops, and the end's time limit holds even if the main thread waits for it.
[[noreturn]] void DecideOnXlibConnectionBroken() {
  if (QThread::currentThread() == QCoreApplication::instance()->thread() && !g_finishing)
    EndForLostDisplay();
  g_end_code = 1;
  if (!g_ending) ArmDeadline();
  for (;;) pause();
}

}  // namespace

namespace korvo::win {

bool ProcessEnding() { return g_ending; }

bool InNestedLoop() { return !NestedLoops().empty(); }

bool EventLoopUsable() { return !g_display_lost; }

void SetProcessEndWork(std::function<bool()> work) { EndWork() = std::move(work); }

void ExtendProcessEndLimit(unsigned seconds) { ArmDeadline(seconds); }

NestedLoopScope::NestedLoopScope(std::function<void()> answer_now)
    : answer_now_(std::move(answer_now)) {
  NestedLoops().push_back(&answer_now_);
}

NestedLoopScope::~NestedLoopScope() {
  auto& loops = NestedLoops();
  loops.erase(std::find(loops.begin(), loops.end(), &answer_now_));
  // Once the callback has returned, in the outer loop; a lost display
  // finishes the end from Qt's warning instead.
  if (g_ending && loops.empty() && !g_display_lost) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
          if (NestedLoops().empty() && !g_finishing) FinishEnd();
        },
        Qt::QueuedConnection);
  }
}

void HandleTerminationSignals() {
  if (g_signal_pipe[0] < 0) {
    if (pipe2(g_signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier =
        new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
      char byte;
      while (read(g_signal_pipe[0], &byte, 1) > 0) {
      }
      EndProcess();
    });
    g_next_message_handler = qInstallMessageHandler(EndOnDisplayLoss);
    korvo::win::WatchAheadOfEvents(DisplayLostInNestedLoop, BeginEndForLostDisplay);
    korvo::win::x11::OnXlibConnectionBroken(DecideOnXlibConnectionBroken);
  }
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP})
    sigaction(signal_number, &action, nullptr);
}

}  // namespace korvo::win

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  // Only the current process can be ended here: any other handle ends this
  // one too.
  g_end_code = int(exit_code);
  EndProcess();
  return TRUE;
}
