#include "posix/process_start.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace korvo::win {

void PrepareStandardDescriptors(int, char**, char**) {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1) continue;
    // The lowest free number is the one that is missing.
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) close(opened);
  }
  signal(SIGPIPE, SIG_IGN);
}

void SetHomeWhenUnset() {
  if (const char* home = std::getenv("HOME"); home && *home) return;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    setenv("HOME", entry->pw_dir, 1);
}

}  // namespace korvo::win
