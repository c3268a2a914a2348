// The process's own kernel services: the per-user lock of CreateMutexW, the
// calling thread's last error, and the path of the running executable.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>

#include "posix/instance_lock.h"
#include "posix/wide_text.h"
#include "win/windows.h"

namespace {

// What GetLastError reports to this thread.
thread_local DWORD g_last_error = ERROR_SUCCESS;

}  // namespace

HANDLE CreateMutexW(void* attributes, BOOL initial_owner, LPCWSTR name) {
  g_last_error = ERROR_SUCCESS;
  if (!name) {
    g_last_error = DWORD(EINVAL);
    return nullptr;
  }
  const korvo::win::InstanceLock lock =
      korvo::win::TakeInstanceLock(korvo::win::FileNameFromWide(name));
  if (lock.held_by_user) {
    g_last_error = ERROR_ALREADY_EXISTS;
    // A handle all the same, as for a named mutex that already exists; it
    // names no descriptor.
    return reinterpret_cast<HANDLE>(std::intptr_t(-1));
  }
  if (lock.descriptor < 0) {
    g_last_error = DWORD(lock.error);
    return nullptr;
  }
  return reinterpret_cast<HANDLE>(std::intptr_t(lock.descriptor) + 1);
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
