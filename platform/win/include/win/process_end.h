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
// hidden; from then on no window message is delivered. Empty: nothing to do.
void SetProcessEndWork(std::function<void()> work);

// Whether the end work may run the event loop: not once the display
// connection broke, when any turn of it would end the process at once.
bool EventLoopUsable();

// From now on SIGTERM, SIGINT and SIGHUP end the process in order: the end
// work runs, then the process ends by that signal (a second one ends it at
// once). The program's entry calls it; the engine calls it again once
// Chromium has started, because Chromium resets the signal handlers.
void HandleTerminationSignals();

}  // namespace korvo::win
