// The process's own kernel services: the per-user lock of CreateMutexW, the
// calling thread's last error, and the path of the running executable.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "posix/wide_text.h"
#include "win/windows.h"

namespace {

// What GetLastError reports to this thread.
thread_local DWORD g_last_error = ERROR_SUCCESS;

// The user's logon: $XDG_RUNTIME_DIR, or the folder the system gives a logon
// where it is unset. Only its name counts; the folder need not be usable.
std::string LogonFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
  return "/run/user/" + std::to_string(getuid());
}

// 64-bit FNV-1a: a stable short form of a name of any length.
std::uint64_t NameHash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// A name in the abstract socket namespace (no file, so no folder that must be
// writable), per user and logon: "korvo-<uid>-<hash of logon and name>-<name>",
// cut to what an address holds.
std::string AbstractLockName(const std::string& name) {
  char hash[17];
  std::snprintf(hash, sizeof(hash), "%016llx",
                static_cast<unsigned long long>(NameHash(LogonFolder() + '\0' + name)));
  std::string lock = "korvo-" + std::to_string(getuid()) + "-" + hash + "-" + name;
  lock.resize(std::min(lock.size(), sizeof(sockaddr_un::sun_path) - 1));
  return lock;
}

}  // namespace

HANDLE CreateMutexW(void* attributes, BOOL initial_owner, LPCWSTR name) {
  g_last_error = ERROR_SUCCESS;
  if (!name) {
    g_last_error = DWORD(EINVAL);
    return nullptr;
  }
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) {
    g_last_error = DWORD(errno);
    return nullptr;
  }
  const std::string lock = AbstractLockName(korvo::win::FileNameFromWide(name));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The leading null puts the name in the abstract namespace.
  std::memcpy(address.sun_path + 1, lock.data(), lock.size());
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + lock.size());
  // The socket stays bound for the rest of the process: the name is freed
  // when the process ends, however it ends.
  if (bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    if (errno != EADDRINUSE) {
      g_last_error = DWORD(errno);
      close(socket_fd);
      return nullptr;
    }
    g_last_error = ERROR_ALREADY_EXISTS;
  }
  return reinterpret_cast<HANDLE>(std::intptr_t(socket_fd) + 1);
}

DWORD GetLastError() { return g_last_error; }

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0 || !buffer || size == 0) return 0;
  const std::wstring wide = korvo::win::WideFromFileName(std::string(path, std::size_t(length)));
  const DWORD copied = DWORD(korvo::win::CopyToBuffer(wide, buffer, size));
  // Cut, as Win32 does: the result is then the buffer's size.
  return wide.size() >= size ? size : copied;
}
