// A /proc and /sys tree in a temporary folder, laid out as the kernel does
// (class/block links into devices/), which the drive functions read for the
// duration of a test.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace korvo::test {

// A disk of the fixture's sysfs, with its partitions.
struct Disk {
  std::string name;
  bool removable_flag;
  bool on_usb;
  std::vector<std::string> partitions;
};

// The mounts of a machine with one internal disk, plus file systems that are
// no drives.
inline constexpr char kSystemMounts[] =
    "sysfs /sys sysfs rw 0 0\n"
    "proc /proc proc rw 0 0\n"
    "/dev/sda2 / ext4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sda1 /boot/efi vfat rw 0 0\n"
    "server:/export /net nfs rw 0 0\n";

class DriveFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    root_ = folder_.path().toStdString();
    std::filesystem::create_directories(root_ / "proc/self");
    std::filesystem::create_directories(root_ / "sys/class/block");
    std::filesystem::create_directories(root_ / "sys/block");
    setenv("KORVO_PROC_ROOT", (root_ / "proc").c_str(), 1);
    setenv("KORVO_SYS_ROOT", (root_ / "sys").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KORVO_PROC_ROOT");
    unsetenv("KORVO_SYS_ROOT");
  }

  void AddDisk(const Disk& disk) {
    namespace fs = std::filesystem;
    const fs::path bus = disk.on_usb ? "devices/pci0000:00/0000:00:14.0/usb1/1-2/host6/block"
                                     : "devices/pci0000:00/0000:00:17.0/ata1/host0/block";
    const fs::path disk_folder = root_ / "sys" / bus / disk.name;
    fs::create_directories(disk_folder);
    std::ofstream(disk_folder / "removable") << (disk.removable_flag ? "1\n" : "0\n");
    fs::create_directory_symlink("../../" / bus / disk.name, root_ / "sys/class/block" / disk.name);
    fs::create_directory_symlink("../" / bus / disk.name, root_ / "sys/block" / disk.name);
    for (const std::string& partition : disk.partitions) {
      fs::create_directories(disk_folder / partition);
      std::ofstream(disk_folder / partition / "partition") << "1\n";
      fs::create_directory_symlink("../../" / bus / disk.name / partition,
                                   root_ / "sys/class/block" / partition);
    }
  }

  void WriteMounts(const std::string& table) { std::ofstream(root_ / "proc/self/mounts") << table; }

 private:
  QTemporaryDir folder_;
  std::filesystem::path root_;
};

}  // namespace korvo::test
