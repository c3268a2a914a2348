#include "posix/process_start.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace korvo::win {
namespace {

// Standard output to a pipe whose reader stops reading would block the
// writer once the pipe is full, and the diagnostic lines are written on the
// UI thread. Writes to it never wait: a line that does not fit is dropped
// whole (a pipe takes a write of up to PIPE_BUF bytes at once or not at all).
// The pipe is opened anew for this, so that the flag stays this process's
// own and does not reach others writing to the same pipe.
void NeverWaitOnStandardOutputPipe() {
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  const int own = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (own < 0) return;
  dup2(own, STDOUT_FILENO);
  close(own);
}

}  // namespace

void PrepareStandardDescriptors(int, char**, char**) {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    // The lowest free number is the one that is missing.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) close(opened);
  }
  NeverWaitOnStandardOutputPipe();
  signal(SIGPIPE, SIG_IGN);
}

void SetHomeWhenUnset() {
  if (const char* home = std::getenv("HOME"); home && *home) return;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    setenv("HOME", entry->pw_dir, 1);
}

}  // namespace korvo::win
