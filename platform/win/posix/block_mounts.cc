/*
 * Reads the process's mount table line by line and keeps the entries whose source resolves to a
 * block device listed in sysfs. Each line is split at whitespace before its fields are unescaped,
 * so an escaped space cannot break a path in two. Nothing is cached: each call reads the table
 * again, and one that cannot be opened gives an empty list.
 */
#include "win/posix/block_mounts.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "win/posix/system_roots.h"

namespace korvo::win {
namespace {

namespace fs = std::filesystem;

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
      // For \040 the digits 040, read in base 8, give 32, a space.
      decoded += char(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      // Lands on the last digit; the loop's own increment then moves past it.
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
  // A name such as sdb1 is settled here; one that sysfs does not list goes on to its link target.
  if (IsBlockDevice(name)) return name;
  std::error_code error;
  const std::string resolved = fs::canonical(source, error).filename();
  return !error && IsBlockDevice(resolved) ? resolved : std::string();
}

}  // namespace

std::string WithoutClosingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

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

}  // namespace korvo::win
