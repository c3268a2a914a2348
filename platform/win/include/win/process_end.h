// How the process ends, for the layers above the window system: the work
// that must be done on the way out however the end comes. Implemented in
// qt/process_end.cc.
#pragma once

#include <functional>

namespace korvo::win {

// The longest the way out may take; then the process ends anyway, so a hung
// engine never keeps an invisible process alive.
inline constexpr unsigned kProcessEndLimitSeconds = 2;

// Work done once before the process ends by TerminateProcess, by SIGTERM,
// SIGINT or SIGHUP, or because the display connection broke (saving what
// pages stored). It runs on the main thread after every window has been
// hidden; from then on no window message is delivered. It returns whether
// the runtime's own end (Qt's post routines) may follow: not when that would
// wait forever. Empty: nothing to do.
void SetProcessEndWork(std::function<bool()> work);

// Gives the end work that many seconds from now instead, for work that must
// wait for something it knows will come (a storage commit).
void ExtendProcessEndLimit(unsigned seconds);

// Whether the end work may run the event loop: not once the display
// connection broke, when any turn of it would end the process at once.
bool EventLoopUsable();

// Whether the process is on its way out. A dialog asked for now is answered
// at once instead of being shown.
bool ProcessEnding();

// Whether a page's dialog is under way (a NestedLoopScope is open). An end
// that cannot wait for it to return (the display went) must then leave the
// engine as it is.
bool InNestedLoop();

// Marks an engine callback that runs a nested event loop (a page's dialog)
// for its span. Tearing the engine down under such a callback corrupts it, so
// an end requested meanwhile hides the windows, calls answer_now (which must
// end the dialog and so its loop) and does the end work only once the
// outermost marked callback has returned to the event loop.
class NestedLoopScope {
 public:
  explicit NestedLoopScope(std::function<void()> answer_now);
  ~NestedLoopScope();
  NestedLoopScope(const NestedLoopScope&) = delete;
  NestedLoopScope& operator=(const NestedLoopScope&) = delete;

 private:
  std::function<void()> answer_now_;
};

// From now on SIGTERM, SIGINT and SIGHUP end the process in order: the end
// work runs, then the process ends by that signal (a second one ends it at
// once). The program's entry calls it; the engine calls it again once
// Chromium has started, because Chromium resets the signal handlers.
void HandleTerminationSignals();

}  // namespace korvo::win
