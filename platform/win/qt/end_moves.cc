/*
 * Picks the move by event first and state second. It keeps nothing between calls, so the caller
 * must store the returned state before the next event for the table to hold.
 */
#include "qt/end_moves.h"

namespace korvo::win {

EndMove NextEndMove(EndState state, EndEvent event) {
  const bool running = state == EndState::kRunning;
  const bool doomed = state == EndState::kDoomed;
  switch (event) {
    case EndEvent::kRequest:
      if (running) return {EndState::kAnsweringDialogs, EndAction::kBegin};
      if (doomed) return {EndState::kAnsweringDialogs, EndAction::kTakeOver};
      return {state, EndAction::kIgnore};
    case EndEvent::kSignal:
      if (running) return {EndState::kAnsweringDialogs, EndAction::kBegin};
      // kDoomed lands here too: a signal does not wait for the main thread to take over.
      return {state, EndAction::kEndNow};
    case EndEvent::kDisplayLostHere:
      if (running) return {EndState::kAnsweringDialogs, EndAction::kBegin};
      if (doomed) return {EndState::kAnsweringDialogs, EndAction::kTakeOver};
      // Skips kLoopsReturned: when the loops do return later, the state is already kSaving and
      // that event is refused, so the end work is not started twice.
      if (state == EndState::kAnsweringDialogs) return {EndState::kSaving, EndAction::kFinish};
      return {state, EndAction::kWaitForLimit};
    case EndEvent::kDisplayLostElsewhere:
      if (running) return {EndState::kDoomed, EndAction::kDoom};
      // A second thread finds kDoomed and only waits, so kDoom is handed out once.
      return {state, EndAction::kWaitForLimit};
    case EndEvent::kLoopsReturned:
      if (state == EndState::kAnsweringDialogs) return {EndState::kSaving, EndAction::kGoOn};
      return {state, EndAction::kRefuse};
    case EndEvent::kEndWorkDone:
      if (state == EndState::kSaving) return {EndState::kExiting, EndAction::kGoOn};
      return {state, EndAction::kRefuse};
    case EndEvent::kTimeLimit:
      if (running) return {state, EndAction::kRefuse};
      return {state, EndAction::kEndNow};
  }
  return {state, EndAction::kRefuse};
}

}  // namespace korvo::win
