// GetDriveTypeW: what backs a mount point, from sysfs.
#include <filesystem>
#include <fstream>
#include <string>

#include "win/posix/block_mounts.h"
#include "win/posix/system_roots.h"
#include "win/posix/utf8.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;

// The block device mounted last at the root, or empty.
std::string DeviceMountedAt(const std::string& root) {
  std::string device;
  for (const auto& mount : korvo::win::ReadBlockMounts()) {
    if (mount.mount_point == root) device = mount.device;
  }
  return device;
}

// A partition's disk is the parent folder of its sysfs entry.
std::string DiskOf(const std::string& device) {
  const fs::path entry = korvo::win::SysRoot() / "class/block" / device;
  std::error_code error;
  if (!fs::exists(entry / "partition", error)) return device;
  const fs::path disk = fs::canonical(entry / "..", error);
  return error ? device : disk.filename().string();
}

bool IsRemovableDisk(const std::string& disk) {
  const fs::path entry = korvo::win::SysRoot() / "block" / disk;
  std::ifstream removable(entry / "removable");
  std::string flag;
  if (removable >> flag && flag == "1") return true;
  // USB disks often say 0 (card readers, some sticks) but come and go all
  // the same.
  std::error_code error;
  const std::string device_path = fs::canonical(entry, error).string();
  return !error && device_path.find("/usb") != std::string::npos;
}

}  // namespace

UINT GetDriveTypeW(LPCWSTR root) {
  if (!root) return DRIVE_NO_ROOT_DIR;
  const std::string device =
      DeviceMountedAt(korvo::win::WithoutClosingSlash(korvo::win::ToUtf8(root)));
  if (device.empty()) return DRIVE_NO_ROOT_DIR;
  const std::string disk = DiskOf(device);
  if (disk.rfind("sr", 0) == 0) return DRIVE_CDROM;
  return IsRemovableDisk(disk) ? DRIVE_REMOVABLE : DRIVE_FIXED;
}
