// CreateMutexW: a per-user advisory lock that lives as long as the process.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "win/posix/last_error.h"
#include "win/posix/utf8.h"

namespace {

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
  korvo::win::SetLastErrorCode(ERROR_SUCCESS);
  const std::string folder = LockFolder();
  if (!name || folder.empty()) {
    korvo::win::SetLastErrorCode(DWORD(EACCES));
    return nullptr;
  }
  const std::string path = folder + "/" + LockFileName(name);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    korvo::win::SetLastErrorCode(DWORD(errno));
    return nullptr;
  }
  // The descriptor stays open for the rest of the process: the lock is freed
  // when the process ends, however it ends.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    korvo::win::SetLastErrorCode(ERROR_ALREADY_EXISTS);
  }
  return reinterpret_cast<HANDLE>(std::intptr_t(fd) + 1);
}
