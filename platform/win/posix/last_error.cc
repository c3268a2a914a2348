/*
 * Keeps the last error per thread, so one thread's failure cannot overwrite another's.
 */
#include "win/posix/last_error.h"

namespace {

thread_local DWORD last_error = ERROR_SUCCESS;

}  // namespace

namespace korvo::win {

void SetLastErrorCode(DWORD error) { last_error = error; }

}  // namespace korvo::win

DWORD GetLastError() { return last_error; }
