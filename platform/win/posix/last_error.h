// The calling thread's last error, as GetLastError reports it.
#pragma once

#include "win/windows.h"

namespace korvo::win {

void SetLastErrorCode(DWORD error);

}  // namespace korvo::win
