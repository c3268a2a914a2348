// How the process ends. Every cause goes through one request, and the end
// then moves once through its states, on the main thread:
//
//   kRunning --RequestEnd--> kAnsweringDialogs --loops returned--> kSaving --> kExiting
//                  \________(no nested loop under way)________/
//
// - kAnsweringDialogs: the windows are hidden and every nested loop (a page's
//   dialog, the About box) is answered as cancelled; dialogs asked for from
//   now on are answered at once without being shown, and no window message
//   is delivered.
// - kSaving: the end work runs (what pages stored goes to disk).
// - kExiting: the runtime's own end, if the end work allows it, then the
//   process ends with the cause's status.
//
// From the request on, the cause's time limit holds whatever the main thread
// is doing: when it strikes, the process ends at once with the same status.
// A display lost while the end work or the runtime's end runs stops them
// where they are (Xlib cannot be used again); the process then ends at the
// time limit, so that what they handed to other threads is still written.
// A termination signal while an end is under way ends the process at once by
// that signal; any other request then changes nothing. Implemented in
// qt/process_end.cc.
#pragma once

#include <functional>

namespace korvo::win {

enum class EndCause {
  kWindowClosed,  // TerminateProcess (the main window's close): its exit code
  kRunOver,       // the page closed the main browser (CefQuitMessageLoop): 0
  kSignal,        // SIGTERM, SIGINT or SIGHUP: ended by that signal
  kDisplayLost,   // the X connection broke: 1, and the event loop never turns again
};

enum class EndState { kRunning, kAnsweringDialogs, kSaving, kExiting };

// The longest the way out may take; then the process ends anyway, so a hung
// engine never keeps an invisible process alive. The end work may ask for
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
// The cause of the end under way; meaningless while kRunning.
EndCause CurrentEndCause();

// Whether the process is on its way out: a dialog asked for now is answered
// at once instead of being shown.
inline bool ProcessEnding() { return CurrentEndState() != EndState::kRunning; }

// Work done once on the way out (kSaving), on the main thread, after every
// window has been hidden. It returns whether the runtime's own end (Qt's post
// routines) may follow: not when that would wait forever. Empty: nothing.
void SetProcessEndWork(std::function<bool()> work);

// Gives the end work that many seconds from now instead.
void ExtendProcessEndLimit(unsigned seconds);

// Whether the end work may turn the event loop: not once the display
// connection broke, when any turn of it would end the process at once.
bool EventLoopUsable();

}  // namespace korvo::win
