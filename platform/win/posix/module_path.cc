// GetModuleFileNameW: the path of the running executable.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>

#include "win/posix/utf8.h"
#include "win/windows.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0 || !buffer || size == 0) return 0;
  const std::wstring wide = korvo::win::FromUtf8(std::string(path, std::size_t(length)));
  // Cut to the buffer and closed with a null, as Win32 does; the result is
  // then the buffer's size.
  const DWORD copied = std::min<DWORD>(DWORD(wide.size()), size - 1);
  std::copy_n(wide.begin(), copied, buffer);
  buffer[copied] = L'\0';
  return wide.size() >= size ? size : copied;
}
