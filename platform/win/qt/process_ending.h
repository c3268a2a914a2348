// The end of the process, inside the window layer. Implemented in
// qt/process_end.cc.
#pragma once

namespace korvo::win {

// Whether the process is on its way out: window messages are no longer
// delivered.
bool ProcessEnding();

}  // namespace korvo::win
