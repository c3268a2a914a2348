// Waiting on the event loop, with a time limit, never a sleep.
#pragma once

#include <chrono>
#include <functional>

namespace korvo::test {

// Runs the event loop until the condition holds or the time is up; returns
// whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs the event loop for the given time (to show that something does not
// happen).
void RunEventsFor(std::chrono::milliseconds duration);

}  // namespace korvo::test
