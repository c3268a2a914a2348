// The display connection breaking, wherever it is found first: Qt's warning
// on the main thread, Qt's X event source inside a nested loop, an Xlib call
// on any thread. Each detector hands it to the end (process_end.cc).
#pragma once

namespace korvo::win {

// Installs the detectors (display_loss.cc).
void WatchForDisplayLoss();

// The end's side (process_end.cc). On the main thread: the end goes on or
// takes over there, without the display, and never returns.
[[noreturn]] void EndForLostDisplay();
// On another thread: the process is doomed; the thread stops, and the time
// limit holds even if the main thread waits for it.
[[noreturn]] void DoomForLostDisplay();
// Whether the display connection broke.
bool DisplayLost();

}  // namespace korvo::win
