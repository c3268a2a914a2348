// GetLogicalDriveStringsW: the mount points of block devices as drive roots.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "win/posix/block_mounts.h"
#include "win/posix/utf8.h"
#include "win/windows.h"

namespace {

// Each mount point once, in path order, closed with '/'.
std::vector<std::wstring> DriveRoots() {
  std::vector<std::filesystem::path> mount_points;
  for (const auto& mount : korvo::win::ReadBlockMounts()) mount_points.push_back(mount.mount_point);
  std::sort(mount_points.begin(), mount_points.end());
  mount_points.erase(std::unique(mount_points.begin(), mount_points.end()), mount_points.end());
  std::vector<std::wstring> roots;
  for (const auto& mount_point : mount_points) {
    std::wstring root = korvo::win::FromUtf8(mount_point.string());
    if (root.back() != L'/') root += L'/';
    roots.push_back(root);
  }
  return roots;
}

}  // namespace

DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer) {
  std::wstring list;
  for (const auto& root : DriveRoots()) {
    list += root;
    list += L'\0';
  }
  list += L'\0';
  // Too small: the size needed, closing null included.
  if (!buffer || size < list.size()) return DWORD(list.size());
  std::copy(list.begin(), list.end(), buffer);
  return DWORD(list.size() - 1);
}
