#include "qt/end_moves.h"

#include <gtest/gtest.h>

namespace {

using korvo::win::EndAction;
using korvo::win::EndEvent;
using korvo::win::EndMove;
using korvo::win::EndState;
using korvo::win::NextEndMove;

constexpr EndState kRunning = EndState::kRunning;
constexpr EndState kDoomed = EndState::kDoomed;
constexpr EndState kAnswering = EndState::kAnsweringDialogs;
constexpr EndState kSaving = EndState::kSaving;
constexpr EndState kExiting = EndState::kExiting;

// Every event in every state: where the end goes and what is done. An end
// begins once, whoever asks first; once begun, a signal ends the process at
// once and a request changes nothing; the time limit ends every end.
TEST(EndMovesTest, EveryEventInEveryState) {
  const struct {
    EndState state;
    EndEvent event;
    EndState next;
    EndAction action;
  } cases[] = {
      {kRunning, EndEvent::kRequest, kAnswering, EndAction::kBegin},
      {kRunning, EndEvent::kSignal, kAnswering, EndAction::kBegin},
      {kRunning, EndEvent::kDisplayLostHere, kAnswering, EndAction::kBegin},
      {kRunning, EndEvent::kDisplayLostElsewhere, kDoomed, EndAction::kDoom},
      {kRunning, EndEvent::kLoopsReturned, kRunning, EndAction::kRefuse},
      {kRunning, EndEvent::kEndWorkDone, kRunning, EndAction::kRefuse},
      // No limit is armed while running: a stray alarm ends nothing.
      {kRunning, EndEvent::kTimeLimit, kRunning, EndAction::kRefuse},

      // The main thread takes over the end another thread found.
      {kDoomed, EndEvent::kRequest, kAnswering, EndAction::kTakeOver},
      {kDoomed, EndEvent::kSignal, kDoomed, EndAction::kEndNow},
      {kDoomed, EndEvent::kDisplayLostHere, kAnswering, EndAction::kTakeOver},
      {kDoomed, EndEvent::kDisplayLostElsewhere, kDoomed, EndAction::kWaitForLimit},
      {kDoomed, EndEvent::kLoopsReturned, kDoomed, EndAction::kRefuse},
      {kDoomed, EndEvent::kEndWorkDone, kDoomed, EndAction::kRefuse},
      {kDoomed, EndEvent::kTimeLimit, kDoomed, EndAction::kEndNow},

      {kAnswering, EndEvent::kRequest, kAnswering, EndAction::kIgnore},
      {kAnswering, EndEvent::kSignal, kAnswering, EndAction::kEndNow},
      // Inside the dialogs' loops, which can no longer be left.
      {kAnswering, EndEvent::kDisplayLostHere, kSaving, EndAction::kFinish},
      {kAnswering, EndEvent::kDisplayLostElsewhere, kAnswering, EndAction::kWaitForLimit},
      {kAnswering, EndEvent::kLoopsReturned, kSaving, EndAction::kGoOn},
      {kAnswering, EndEvent::kEndWorkDone, kAnswering, EndAction::kRefuse},
      {kAnswering, EndEvent::kTimeLimit, kAnswering, EndAction::kEndNow},

      {kSaving, EndEvent::kRequest, kSaving, EndAction::kIgnore},
      {kSaving, EndEvent::kSignal, kSaving, EndAction::kEndNow},
      // What the participants handed to other threads is still written.
      {kSaving, EndEvent::kDisplayLostHere, kSaving, EndAction::kWaitForLimit},
      {kSaving, EndEvent::kDisplayLostElsewhere, kSaving, EndAction::kWaitForLimit},
      {kSaving, EndEvent::kLoopsReturned, kSaving, EndAction::kRefuse},
      {kSaving, EndEvent::kEndWorkDone, kExiting, EndAction::kGoOn},
      {kSaving, EndEvent::kTimeLimit, kSaving, EndAction::kEndNow},

      {kExiting, EndEvent::kRequest, kExiting, EndAction::kIgnore},
      {kExiting, EndEvent::kSignal, kExiting, EndAction::kEndNow},
      {kExiting, EndEvent::kDisplayLostHere, kExiting, EndAction::kWaitForLimit},
      {kExiting, EndEvent::kDisplayLostElsewhere, kExiting, EndAction::kWaitForLimit},
      {kExiting, EndEvent::kLoopsReturned, kExiting, EndAction::kRefuse},
      {kExiting, EndEvent::kEndWorkDone, kExiting, EndAction::kRefuse},
      {kExiting, EndEvent::kTimeLimit, kExiting, EndAction::kEndNow},
  };
  for (const auto& c : cases) {
    const EndMove move = NextEndMove(c.state, c.event);
    EXPECT_EQ(move.next, c.next) << "state " << int(c.state) << ", event " << int(c.event);
    EXPECT_EQ(move.action, c.action) << "state " << int(c.state) << ", event " << int(c.event);
  }
}

// Once it has begun, nothing leads back to running.
TEST(EndMovesTest, NoEventEndsAnEnd) {
  for (const EndState state : {kDoomed, kAnswering, kSaving, kExiting}) {
    for (int event = 0; event <= int(EndEvent::kTimeLimit); ++event)
      EXPECT_NE(NextEndMove(state, EndEvent(event)).next, kRunning) << int(state) << " " << event;
  }
}

}  // namespace
