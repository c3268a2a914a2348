// The process's end: the coordinator every cause goes through, its one
// atomic record, the termination signals, the time limit and the
// participants.
#include "win/process_end.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "qt/display_loss.h"
#include "qt/end_moves.h"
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

// The end as one word, so that a move sets state, cause and status in one
// step: the state in bits 0-3, the cause plus one in bits 4-7 (0: none), the
// exit status or the signal's number in bits 8-15. Read and moved in signal
// handlers and on Xlib's threads: lock-free atomics only.
using EndRecord = std::uint32_t;
static_assert(std::atomic<EndRecord>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);
std::atomic<EndRecord> g_end{EndRecord(EndState::kRunning)};
std::atomic<bool> g_display_lost{false};

constexpr EndRecord Record(EndState state, std::optional<EndCause> cause, int status) {
  return EndRecord(state) | (cause ? EndRecord(*cause) + 1 : 0) << 4 |
         (EndRecord(status) & 0xff) << 8;
}
constexpr EndState StateOf(EndRecord record) { return EndState(record & 0xf); }
constexpr std::optional<EndCause> CauseOf(EndRecord record) {
  const EndRecord cause = record >> 4 & 0xf;
  return cause ? std::optional(EndCause(cause - 1)) : std::nullopt;
}
constexpr int StatusOf(EndRecord record) { return int(record >> 8 & 0xff); }

// The status a cause ends with; for a signal, its number.
constexpr int StatusFor(EndCause cause, int status_or_signal) {
  switch (cause) {
    case EndCause::kWindowClosed:
    case EndCause::kSignal:
      return status_or_signal;
    case EndCause::kRunOver:
      return 0;
    case EndCause::kDisplayLost:
      return 1;
  }
  return 1;
}

// The record a cause begins the end with (its state set by the move).
constexpr EndRecord Begun(EndCause cause, int status_or_signal = 0) {
  return Record(EndState::kRunning, cause, StatusFor(cause, status_or_signal));
}

// Written by the signal handler, read on the main thread.
int g_signal_pipe[2] = {-1, -1};

// Set by HandleProcessEnd: the program's entry owns the process's end.
bool g_program_owns_end = false;

// Main thread only; the latest joined last.
std::vector<const EndParticipant*>& Participants() {
  static std::vector<const EndParticipant*> participants;
  return participants;
}

// Async-signal-safe: ends the process by the signal, or with the status.
[[noreturn]] void EndBy(int signal_number, int status) {
  if (signal_number) {
    signal(signal_number, SIG_DFL);
    // Inside that signal's own handler the signal is blocked, and raise()
    // would only leave it pending.
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal_number);
    status = 128 + signal_number;
  }
  _exit(status);
}

// Async-signal-safe: ends the process as its end's cause says.
[[noreturn]] void EndNow() {
  const EndRecord end = g_end.load();
  const bool by_signal = CauseOf(end) == EndCause::kSignal;
  EndBy(by_signal ? StatusOf(end) : 0, by_signal ? 0 : StatusOf(end));
}

// Async-signal-safe.
void OnTimeLimit(int) {
  if (NextEndMove(StateOf(g_end.load()), EndEvent::kTimeLimit).action == EndAction::kEndNow)
    EndNow();
}

// Async-signal-safe.
void ArmTimeLimit(unsigned seconds) {
  struct sigaction action {};
  action.sa_handler = OnTimeLimit;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

// Async-signal-safe: the time limit, armed since the end began, ends the
// process.
[[noreturn]] void WaitForTimeLimit() {
  for (;;) pause();
}

// Moves the end for the event, in one atomic step; a move that begins the end
// or dooms the process also sets the cause's record, begun. A move that keeps
// the state (ignored, refused, end now) changes nothing. Async-signal-safe.
EndAction Move(EndEvent event, EndRecord begun = 0) {
  EndRecord now = g_end.load();
  for (;;) {
    const EndMove move = NextEndMove(StateOf(now), event);
    if (move.next == StateOf(now)) return move.action;
    const bool sets_cause = move.action == EndAction::kBegin || move.action == EndAction::kDoom;
    const EndRecord next = ((sets_cause ? begun : now) & ~EndRecord(0xf)) | EndRecord(move.next);
    if (g_end.compare_exchange_weak(now, next)) return move.action;
  }
}

// A move only the main thread makes, from a state only it leaves. Refused,
// the end's own order is broken: the process ends with the cause's status
// rather than go on from a state it is not in.
void MoveOnMainThread(EndEvent event) {
  if (Move(event) == EndAction::kGoOn) return;
  std::fprintf(stderr, "korvo: the end was not where its next step expected it\n");
  EndNow();
}

void OnTerminationSignal(int signal_number) {
  const int saved_errno = errno;
  if (Move(EndEvent::kSignal, Begun(EndCause::kSignal, signal_number)) == EndAction::kEndNow)
    EndBy(signal_number, 0);
  // Begun here: the main thread, which may be stuck, goes on with it once it
  // reads the pipe; the time limit holds either way.
  ArmTimeLimit(kProcessEndLimitSeconds);
  const char byte = char(signal_number);
  [[maybe_unused]] const ssize_t written = write(g_signal_pipe[1], &byte, 1);
  errno = saved_errno;
}

// kSaving, then kExiting. On the main thread, outside every nested loop, or
// inside one when the display went and the loop cannot be left.
[[noreturn]] void SaveAndExit() {
  bool runtime_may_end = true;
  // A participant that saves may end others (the engine's downloads), or
  // itself: its save runs from a copy.
  while (!Participants().empty()) {
    const std::function<bool()> save = Participants().back()->save();
    Participants().pop_back();
    runtime_may_end = save() && runtime_may_end;
  }
  MoveOnMainThread(EndEvent::kEndWorkDone);
  // The application object is never destroyed, so its end runs here.
  if (runtime_may_end) qt_call_post_routines();
  std::fflush(stdout);
  std::fflush(stderr);
  EndNow();
}

[[noreturn]] void FinishEnd() {
  MoveOnMainThread(EndEvent::kLoopsReturned);
  SaveAndExit();
}

void HideWindows() {
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  // The windows go from the screen now, not after the end work; no input
  // reaches them meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The end has begun (here, in a signal's handler, or on another thread):
// steps 2 and 3 on the main thread.
void GoOnWithEnd() {
  std::fflush(stdout);
  std::fflush(stderr);
  if (!DisplayLost()) HideWindows();
  if (!InNestedLoop()) FinishEnd();
  AnswerNestedLoops();
  AfterNestedLoops([] { FinishEnd(); });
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

[[noreturn]] void EndForLostDisplay() {
  g_display_lost = true;
  for (;;) {
    switch (Move(EndEvent::kDisplayLostHere, Begun(EndCause::kDisplayLost))) {
      case EndAction::kBegin:
        ArmTimeLimit(kProcessEndLimitSeconds);
        [[fallthrough]];
      case EndAction::kTakeOver:
        // Now in kAnsweringDialogs: the next pass finishes the end here.
        continue;
      case EndAction::kFinish:
        // Inside a page's dialog too: the engine's end sees InNestedLoop()
        // and leaves the engine be.
        SaveAndExit();
      default:
        // The end work (or the runtime's end) was under way and stopped at
        // its first use of the display: what it already handed to the
        // engine's threads (the cookies' commit) is still being written, so
        // the process ends at the time limit, not now.
        WaitForTimeLimit();
    }
  }
}

[[noreturn]] void DoomForLostDisplay() {
  g_display_lost = true;
  if (Move(EndEvent::kDisplayLostElsewhere, Begun(EndCause::kDisplayLost)) == EndAction::kDoom)
    ArmTimeLimit(kProcessEndLimitSeconds);
  WaitForTimeLimit();
}

bool DisplayLost() { return g_display_lost.load(); }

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
      // Once: a second signal ended the process in its handler.
      if (CurrentEndState() == EndState::kAnsweringDialogs) GoOnWithEnd();
    });
    WatchForDisplayLoss();
  }
  InstallTerminationSignalHandlers();
}

void ReclaimTerminationSignals() {
  if (g_program_owns_end) InstallTerminationSignalHandlers();
}

void RequestEnd(EndCause cause, int status_or_signal) {
  if (cause == EndCause::kDisplayLost) g_display_lost = true;
  const EndAction action = Move(EndEvent::kRequest, Begun(cause, status_or_signal));
  if (action == EndAction::kBegin) ArmTimeLimit(kProcessEndLimitSeconds);
  if (action == EndAction::kBegin || action == EndAction::kTakeOver) GoOnWithEnd();
}

void EndRun() {
  if (g_program_owns_end)
    RequestEnd(EndCause::kRunOver);
  else
    QCoreApplication::exit(0);
}

EndState CurrentEndState() { return StateOf(g_end.load()); }

std::optional<EndCause> CurrentEndCause() { return CauseOf(g_end.load()); }

EndParticipant::EndParticipant(std::function<bool()> save) : save_(std::move(save)) {
  Participants().push_back(this);
}

EndParticipant::~EndParticipant() {
  auto& participants = Participants();
  participants.erase(std::remove(participants.begin(), participants.end(), this),
                     participants.end());
}

void ExtendProcessEndLimit(unsigned seconds) { ArmTimeLimit(seconds); }

bool EventLoopUsable() { return !DisplayLost(); }

}  // namespace korvo::win

HANDLE GetCurrentProcess() { return korvo::win::kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  // Only the current process can be ended here: any other handle ends this
  // one too.
  korvo::win::RequestEnd(korvo::win::EndCause::kWindowClosed, int(exit_code));
  return TRUE;
}
