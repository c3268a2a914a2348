// A condition looked at before the event loop hands out any event of a turn.
// Implemented in qt/event_watch.cc on GLib, whose main loop Qt runs on Linux.
#pragma once

namespace korvo::win {

// From now on, whenever the loop turns and condition() holds, act() runs
// before any other event source of that turn is dispatched (Qt's X events
// among them). Without GLib's loop (QT_NO_GLIB) nothing is watched.
void WatchAheadOfEvents(bool (*condition)(), void (*act)());

}  // namespace korvo::win
