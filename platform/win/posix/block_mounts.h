// The mounts of block devices, from the process's mount table.
#pragma once

#include <string>
#include <vector>

namespace korvo::win {

struct BlockMount {
  std::string device;       // the kernel's name of the block device: "sdb1", "sr0"
  std::string mount_point;  // absolute, without a closing '/' (except "/")
};

// In mount-table order; mounts of anything but a /dev block device are left
// out.
std::vector<BlockMount> ReadBlockMounts();
// A path as the mount table names it: "/media/usb/" becomes "/media/usb"; "/"
// stays.
std::string WithoutClosingSlash(std::string path);

}  // namespace korvo::win
