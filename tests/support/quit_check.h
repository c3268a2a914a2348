#pragma once

#include <functional>

namespace korvo::test {

// Runs the action inside an event loop of its own; true when the action quit
// the message loop (CefQuitMessageLoop).
bool QuitsMessageLoop(const std::function<void()>& action);

}  // namespace korvo::test
