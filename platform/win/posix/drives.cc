// Drives: the mount points of mounted block devices, read from the process's
// mount table, and what backs each one, read from sysfs. /proc and /sys are
// read where KORVO_PROC_ROOT and KORVO_SYS_ROOT point (fixture trees in tests).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "posix/wide_text.h"
#include "win/windows.h"

namespace {

namespace fs = std::filesystem;

fs::path RootFromEnvironment(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}

fs::path ProcRoot() { return RootFromEnvironment("KORVO_PROC_ROOT", "/proc"); }

fs::path SysRoot() { return RootFromEnvironment("KORVO_SYS_ROOT", "/sys"); }

struct BlockMount {
  std::string device;       // the kernel's name of the block device: "sdb1", "sr0"
  std::string mount_point;  // absolute, without a closing '/' (except "/")
};

bool IsOctalEscape(const std::string& field, std::size_t at) {
  if (field[at] != '\\' || at + 3 >= field.size()) return false;
  for (std::size_t i = at + 1; i <= at + 3; ++i) {
    if (field[i] < '0' || field[i] > '7') return false;
  }
  return true;
}

// The mount table writes space, tab, newline and backslash as \ooo.
std::string DecodeMountField(const std::string& field) {
  std::string decoded;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (IsOctalEscape(field, i)) {
      decoded += char(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      decoded += field[i];
    }
  }
  return decoded;
}

bool IsBlockDevice(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::exists(SysRoot() / "class/block" / name, error);
}

// The kernel's name of a /dev source, through links such as /dev/mapper/* and
// /dev/disk/by-uuid/*; empty when it is no block device.
std::string BlockDeviceName(const std::string& source) {
  if (source.rfind("/dev/", 0) != 0) return {};
  const std::string name = fs::path(source).filename();
  if (IsBlockDevice(name)) return name;
  std::error_code error;
  const std::string resolved = fs::canonical(source, error).filename();
  return !error && IsBlockDevice(resolved) ? resolved : std::string();
}

// A path as the mount table names it: "/media/usb/" becomes "/media/usb"; "/"
// stays.
std::string WithoutClosingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// In mount-table order; mounts of anything but a /dev block device are left
// out.
std::vector<BlockMount> ReadBlockMounts() {
  std::vector<BlockMount> mounts;
  std::ifstream table(ProcRoot() / "self/mounts");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string source;
    std::string mount_point;
    if (!(fields >> source >> mount_point)) continue;
    const std::string device = BlockDeviceName(DecodeMountField(source));
    if (device.empty()) continue;
    mounts.push_back(BlockMount{device, WithoutClosingSlash(DecodeMountField(mount_point))});
  }
  return mounts;
}

// Each mount point once, in path order, closed with '/'.
std::vector<std::wstring> DriveRoots() {
  std::vector<fs::path> mount_points;
  for (const auto& mount : ReadBlockMounts()) mount_points.push_back(mount.mount_point);
  std::sort(mount_points.begin(), mount_points.end());
  mount_points.erase(std::unique(mount_points.begin(), mount_points.end()), mount_points.end());
  std::vector<std::wstring> roots;
  for (const auto& mount_point : mount_points) {
    std::wstring root = korvo::win::WideFromFileName(mount_point.string());
    if (root.back() != L'/') root += L'/';
    roots.push_back(root);
  }
  return roots;
}

// The block device mounted last at the root, or empty.
std::string DeviceMountedAt(const std::string& root) {
  std::string device;
  for (const auto& mount : ReadBlockMounts()) {
    if (mount.mount_point == root) device = mount.device;
  }
  return device;
}

// A partition's disk is the parent folder of its sysfs entry.
std::string DiskOf(const std::string& device) {
  const fs::path entry = SysRoot() / "class/block" / device;
  std::error_code error;
  if (!fs::exists(entry / "partition", error)) return device;
  const fs::path disk = fs::canonical(entry / "..", error);
  return error ? device : disk.filename().string();
}

bool IsRemovableDisk(const std::string& disk) {
  const fs::path entry = SysRoot() / "block" / disk;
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

DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer) {
  // The roots, each closed with a null; the caller's copy gets one more null
  // that ends the list.
  std::wstring roots;
  for (const auto& root : DriveRoots()) {
    roots += root;
    roots += L'\0';
  }
  const DWORD needed = DWORD(roots.size() + 1);
  // Too small: the size needed, closing null included.
  if (!buffer || size < needed) return needed;
  return DWORD(korvo::win::CopyToBuffer(roots, buffer, size));
}

UINT GetDriveTypeW(LPCWSTR root) {
  if (!root) return DRIVE_NO_ROOT_DIR;
  const std::string device =
      DeviceMountedAt(WithoutClosingSlash(korvo::win::FileNameFromWide(root)));
  if (device.empty()) return DRIVE_NO_ROOT_DIR;
  const std::string disk = DiskOf(device);
  if (disk.rfind("sr", 0) == 0) return DRIVE_CDROM;
  return IsRemovableDisk(disk) ? DRIVE_REMOVABLE : DRIVE_FIXED;
}
