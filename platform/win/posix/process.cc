// The process's own kernel services: the per-user lock of CreateMutexW, the
// calling thread's last error, and the path of the running executable.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "posix/wide_text.h"
#include "win/windows.h"

namespace {

// What GetLastError reports to this thread.
thread_local DWORD g_last_error = ERROR_SUCCESS;

// $XDG_RUNTIME_DIR, or a private folder of the user's under /tmp.
std::string LockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  const std::string folder = "/tmp/korvo-" + std::to_string(getuid());
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  // Someone else's folder of that name is no place for our lock.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
    return {};
  }
  chmod(folder.c_str(), 0700);
  return folder;
}

// Names may hold any character; '/' cannot be part of a file name.
std::string LockFileName(LPCWSTR name) {
  std::string file = korvo::win::ToUtf8(name);
  for (char& c : file) {
    if (c == '/') c = '_';
  }
  return file + ".lock";
}

}  // namespace

HANDLE CreateMutexW(void* attributes, BOOL initial_owner, LPCWSTR name) {
  g_last_error = ERROR_SUCCESS;
  const std::string folder = LockFolder();
  if (!name || folder.empty()) {
    g_last_error = DWORD(EACCES);
    return nullptr;
  }
  const std::string path = folder + "/" + LockFileName(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    g_last_error = DWORD(errno);
    return nullptr;
  }
  // The descriptor stays open for the rest of the process: the lock is freed
  // when the process ends, however it ends.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    g_last_error = ERROR_ALREADY_EXISTS;
  }
  return reinterpret_cast<HANDLE>(std::intptr_t(fd) + 1);
}

DWORD GetLastError() { return g_last_error; }

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0 || !buffer || size == 0) return 0;
  const std::wstring wide = korvo::win::FromUtf8(std::string(path, std::size_t(length)));
  const DWORD copied = DWORD(korvo::win::CopyToBuffer(wide, buffer, size));
  // Cut, as Win32 does: the result is then the buffer's size.
  return wide.size() >= size ? size : copied;
}
