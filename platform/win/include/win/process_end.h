// How the process ends. Every cause goes through one coordinator, whose
// states and moves are one table (qt/end_moves.h); each move is one atomic
// step, so a signal, another thread and the main thread never both begin an
// end.
//
// The end in order:
// 1. A cause begins it (RequestEnd on the main thread, a termination signal
//    in its handler, a lost display): kRunning -> kAnsweringDialogs, with the
//    cause's status and, from that moment, its time limit. EndAdmits() now
//    says no: no window message, bridge call, download report, load or
//    display callback, new window or dialog reaches a client or the screen.
// 2. The windows are hidden and every nested loop (a page's dialog, the About
//    box) is answered as cancelled.
// 3. Once the loops have returned, kSaving: each participant saves what it
//    holds (a download being moved, the engine's storage), the latest joined
//    first, so the engine, which the others use, goes last.
// 4. kExiting: the runtime's own end, if every participant allows it, then
//    the process ends with the cause's status (by the signal, for a signal).
//
// The display lost on another thread dooms the process (kDoomed): the time
// limit is armed with status 1, and the main thread takes the end over where
// it next meets the broken connection. Lost on the main thread while the
// participants or the runtime's end run, it stops them where they are (Xlib
// cannot be used again); the process then ends at the time limit, so that
// what they handed to other threads is still written. A termination signal
// while an end is under way ends the process at once by that signal.
// Implemented in qt/process_end.cc; the display-loss detectors in
// qt/display_loss.cc.
#pragma once

#include <functional>
#include <optional>

namespace korvo::win {

enum class EndCause {
  kWindowClosed,  // TerminateProcess (the main window's close): its exit code
  kRunOver,       // the page closed the main browser (CefQuitMessageLoop): 0
  kSignal,        // SIGTERM, SIGINT or SIGHUP: ended by that signal
  kDisplayLost,   // the X connection broke: 1, and the event loop never turns again
};

enum class EndState { kRunning, kDoomed, kAnsweringDialogs, kSaving, kExiting };

// The longest the way out may take; then the process ends anyway, so a hung
// engine never keeps an invisible process alive. A participant may ask for
// more when it waits for something it knows will come (ExtendProcessEndLimit).
inline constexpr unsigned kProcessEndLimitSeconds = 2;

// The program's entry: from now on the process's ends are this module's.
// SIGTERM, SIGINT and SIGHUP request the end, and so does the end of the run
// (EndRun): nothing after the program's event loop runs.
void HandleProcessEnd();

// Chromium resets the signal handlers as it starts: takes them back, if the
// program handles its end.
void ReclaimTerminationSignals();

// Requests the end for the cause; the status is TerminateProcess's exit code
// or the signal's number, else unused. Called inside a nested loop, it
// returns, and the end goes on once the loops have returned.
void RequestEnd(EndCause cause, int status_or_signal = 0);

// The run is over (the page closed the main browser): in the program this is
// the process's end (kRunOver); elsewhere (a test running the engine) only
// the event loops return.
void EndRun();

EndState CurrentEndState();
// The cause of the end under way; none while kRunning.
std::optional<EndCause> CurrentEndCause();

// The one question every entry point asks before it acts on what a page, the
// engine or the window system sent: no once the end has begun.
inline bool EndAdmits() { return CurrentEndState() == EndState::kRunning; }

// Whatever holds a user's data in flight joins the end for as long as it
// does. Its save runs once on the way out (kSaving), on the main thread,
// after every window has been hidden, and says whether the runtime's own end
// (Qt's post routines) may follow: not when that would wait forever. Main
// thread only.
class EndParticipant {
 public:
  explicit EndParticipant(std::function<bool()> save);
  ~EndParticipant();
  EndParticipant(const EndParticipant&) = delete;
  EndParticipant& operator=(const EndParticipant&) = delete;

  const std::function<bool()>& save() const { return save_; }

 private:
  const std::function<bool()> save_;
};

// Gives the end that many seconds from now instead.
void ExtendProcessEndLimit(unsigned seconds);

// Whether the end work may turn the event loop: not once the display
// connection broke, when any turn of it would end the process at once.
bool EventLoopUsable();

}  // namespace korvo::win
