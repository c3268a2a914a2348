// The desktop's file opener: ShellExecuteW starts xdg-open detached with an
// argument list. No shell ever sees the file name.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

#include "posix/wide_text.h"
#include "win/shellapi.h"

namespace {

// Win32's "file not found" result; success is any value above 32.
constexpr std::intptr_t kFileNotFound = 2;
constexpr std::intptr_t kStarted = 42;

// The opener's full path from PATH, found before forking: the child may only
// make async-signal-safe calls.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A name that starts with '-' would read as an option.
std::string AsOperand(std::string file) {
  return !file.empty() && file.front() == '-' ? "./" + file : file;
}

// Starts the program in a grandchild that init adopts, so nothing waits for it;
// true when it was executed.
bool StartDetached(const std::string& program, const std::string& argument) {
  int exec_status[2];
  if (pipe2(exec_status, O_CLOEXEC) != 0) return false;
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                        nullptr};
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) execv(argv[0], argv);
    if (grandchild <= 0) {
      const int error = errno;
      (void)!write(exec_status[1], &error, sizeof(error));
    }
    _exit(0);
  }
  close(exec_status[1]);
  if (child > 0) waitpid(child, nullptr, 0);
  // The pipe closes without a word when the exec succeeded.
  int error = 0;
  ssize_t got;
  do {
    got = read(exec_status[0], &error, sizeof(error));
  } while (got < 0 && errno == EINTR);
  close(exec_status[0]);
  return child > 0 && got == 0;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int show_command) {
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(kFileNotFound);
  const std::string opener = FindOnPath("xdg-open");
  if (opener.empty()) return reinterpret_cast<HINSTANCE>(kFileNotFound);
  const bool started = StartDetached(opener, AsOperand(korvo::win::FileNameFromWide(file)));
  return reinterpret_cast<HINSTANCE>(started ? kStarted : kFileNotFound);
}
