// The current process and its immediate end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "win/windows.h"

namespace {

// The pseudo-handle of the current process, as on Win32.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(-1);

}  // namespace

HANDLE GetCurrentProcess() { return kCurrentProcess; }

BOOL TerminateProcess(HANDLE process, UINT exit_code) {
  // Only the current process can be ended here; the declaration promises
  // that the call does not return, so any other handle ends this one too.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(int(exit_code));
}
