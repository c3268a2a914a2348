#include "bridge/removable_drive.h"

#include <cwchar>
#include <vector>

#include "win/shellapi.h"

CString FindRemovableDrive() {
  CString root;
  const DWORD size = GetLogicalDriveStringsW(0, nullptr);
  std::vector<wchar_t> drives(size + 4, L'\0');
  // A list that grew between the two calls no longer fits and leaves the
  // buffer empty: no drive.
  GetLogicalDriveStringsW(size, drives.data());
  for (const wchar_t* entry = drives.data(); *entry; entry += std::wcslen(entry) + 1) {
    if (GetDriveTypeW(entry) == DRIVE_REMOVABLE) root = entry;
  }
  return root;
}

void OpenRemovableDrive() {
  const CString root = FindRemovableDrive();
  if (root.IsEmpty()) return;
  ShellExecuteW(nullptr, nullptr, root, nullptr, nullptr, SW_SHOWMAXIMIZED);
}
