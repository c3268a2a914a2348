// Messages other processes post to this process's windows (PostMessageW to a
// window handle found with EnumWindows). Only used on the UI thread.
#pragma once

namespace korvo::win {

// From now on the messages other processes on the display post to this
// process's top-level windows are queued for them, as far as they are
// accepted: WM_SYSCOMMAND with a command the application added to the
// window's system menu, which a user of the display could choose there too.
// Everything else is dropped.
void ReceiveMessagesFromOtherProcesses();

}  // namespace korvo::win
