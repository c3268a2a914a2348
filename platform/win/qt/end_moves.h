// The end's table: for each state of the process's end and each event that
// can reach it, where the end goes and what is done. Pure, so that the whole
// table is tested as it stands; the coordinator (process_end.cc) makes each
// move one atomic step. Implemented in end_moves.cc.
//
//                  request, signal,           loops              end work
//                  display lost here          returned           done
//   kRunning ------------------------> kAnsweringDialogs ------> kSaving ------> kExiting
//       |                                   ^
//       | display lost elsewhere            | display lost here, or a request:
//       v                                   | the main thread takes the end over
//   kDoomed --------------------------------+
//
// - A signal while an end is under way ends the process at once, by that
//   signal; a request then changes nothing.
// - The display lost on the main thread inside the end's dialogs finishes
//   the end there; inside the end work or the runtime's end it stops the
//   main thread, and the time limit ends the process.
// - The time limit, armed when the end begins, ends the process in every
//   state but kRunning.
#pragma once

#include "win/process_end.h"

namespace korvo::win {

enum class EndEvent {
  kRequest,               // RequestEnd on the main thread, for any cause
  kSignal,                // SIGTERM, SIGINT or SIGHUP, in its handler
  kDisplayLostHere,       // the main thread found the display gone
  kDisplayLostElsewhere,  // another thread did (Xlib's)
  kLoopsReturned,         // the nested loops under way have returned
  kEndWorkDone,           // the participants have saved what they hold
  kTimeLimit,             // the end's time limit struck
};

enum class EndAction {
  kRefuse,        // not a move of this state: nothing happens
  kIgnore,        // an end is under way: nothing more happens
  kBegin,         // the end begins for the event's cause
  kTakeOver,      // the main thread goes on with the end a thread began
  kDoom,          // the time limit is armed; the thread waits for it
  kFinish,        // the end work runs now, inside the loops if need be
  kGoOn,          // the end's next step
  kWaitForLimit,  // the thread stops here; the time limit ends the process
  kEndNow,        // the process ends at once (by the signal, for kSignal)
};

struct EndMove {
  EndState next;
  EndAction action;
};

EndMove NextEndMove(EndState state, EndEvent event);

}  // namespace korvo::win
