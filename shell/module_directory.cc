#include "shell/module_directory.h"

#include <climits>

CString ModuleDirectory() {
  // PATH_MAX rather than the 260 characters of other systems: Linux paths are
  // routinely longer, and a cut path would name the wrong folder.
  wchar_t path[PATH_MAX] = {};
  GetModuleFileNameW(nullptr, path, PATH_MAX);
  return DirectoryOfPath(path);
}

CString StartPageAddress() { return ModuleDirectory() + kStartPageName; }

CString DirectoryOfPath(const CString& path) {
  const auto separator = path.find_last_of(L'/');
  if (separator == CString::npos) return CString();
  return CString(path.substr(0, separator + 1));
}
