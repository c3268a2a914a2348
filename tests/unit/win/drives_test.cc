#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/drive_fixture.h"
#include "win/windows.h"

namespace {

using korvo::test::DriveFixture;
using korvo::test::kSystemMounts;

// The drive list as GetLogicalDriveStringsW gives it, after checking the
// size it asks for.
std::vector<std::wstring> DriveList() {
  const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
  std::vector<wchar_t> buffer(needed + 4, L'#');
  const DWORD written = GetLogicalDriveStringsW(needed, buffer.data());
  EXPECT_EQ(written, needed - 1);
  EXPECT_EQ(buffer[needed - 1], L'\0');
  std::vector<std::wstring> roots;
  for (const wchar_t* entry = buffer.data(); *entry; entry += wcslen(entry) + 1) {
    roots.emplace_back(entry);
  }
  return roots;
}

// Each case on its own fixture /proc and /sys tree.
class DrivesTest : public DriveFixture {};

// Only the internal disk: its mounts are the drives, all fixed; other file
// systems are no drives.
TEST_F(DrivesTest, InternalDiskGivesFixedDrivesOnly) {
  AddDisk({"sda", false, false, {"sda1", "sda2"}});
  WriteMounts(kSystemMounts);
  EXPECT_EQ(DriveList(), (std::vector<std::wstring>{L"/", L"/boot/efi/"}));
  EXPECT_EQ(GetDriveTypeW(L"/"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(L"/boot/efi/"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(L"/tmp/"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeW(L"/nowhere/"), DRIVE_NO_ROOT_DIR);
}

// A USB stick is removable, whether sysfs flags it removable or it only sits
// on the USB bus; a name with a space comes out decoded.
TEST_F(DrivesTest, UsbStickIsRemovable) {
  AddDisk({"sda", false, false, {"sda1", "sda2"}});
  AddDisk({"sdb", true, true, {"sdb1"}});
  AddDisk({"sdc", false, true, {}});
  WriteMounts(std::string(kSystemMounts) +
              "/dev/sdb1 /media/user/MY\\040STICK vfat rw 0 0\n"
              "/dev/sdc /media/user/CARD vfat rw 0 0\n");
  EXPECT_EQ(DriveList(), (std::vector<std::wstring>{L"/", L"/boot/efi/", L"/media/user/CARD/",
                                                    L"/media/user/MY STICK/"}));
  EXPECT_EQ(GetDriveTypeW(L"/media/user/MY STICK/"), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeW(L"/media/user/MY STICK"), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeW(L"/media/user/CARD/"), DRIVE_REMOVABLE);
}

// Two sticks come in path order, not in mount order; a disc is a CD-ROM.
TEST_F(DrivesTest, DrivesComeInPathOrder) {
  AddDisk({"sda", false, false, {"sda1", "sda2"}});
  AddDisk({"sdb", true, true, {"sdb1"}});
  AddDisk({"sdc", true, true, {"sdc1"}});
  AddDisk({"sr0", true, false, {}});
  WriteMounts(std::string(kSystemMounts) +
              "/dev/sdc1 /media/user/ZETA vfat rw 0 0\n"
              "/dev/sr0 /media/user/DISC iso9660 ro 0 0\n"
              "/dev/sdb1 /media/user/ALPHA vfat rw 0 0\n");
  EXPECT_EQ(DriveList(), (std::vector<std::wstring>{L"/", L"/boot/efi/", L"/media/user/ALPHA/",
                                                    L"/media/user/DISC/", L"/media/user/ZETA/"}));
  EXPECT_EQ(GetDriveTypeW(L"/media/user/ZETA/"), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeW(L"/media/user/ALPHA/"), DRIVE_REMOVABLE);
  EXPECT_EQ(GetDriveTypeW(L"/media/user/DISC/"), DRIVE_CDROM);
}

// A card reader without a card has nothing mounted: no drive.
TEST_F(DrivesTest, RemovableDiskWithoutMediumIsNoDrive) {
  AddDisk({"sda", false, false, {"sda1", "sda2"}});
  AddDisk({"sdd", true, true, {}});
  WriteMounts(kSystemMounts);
  EXPECT_EQ(DriveList(), (std::vector<std::wstring>{L"/", L"/boot/efi/"}));
  EXPECT_EQ(GetDriveTypeW(L"/media/user/CARD/"), DRIVE_NO_ROOT_DIR);
}

// A buffer too small is left alone and the size needed comes back, final null
// included.
TEST_F(DrivesTest, SmallBufferGetsTheNeededSize) {
  AddDisk({"sda", false, false, {"sda1", "sda2"}});
  WriteMounts(kSystemMounts);
  wchar_t buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), L'#');
  // "/", "/boot/efi/" and the closing null: 2 + 11 + 1.
  EXPECT_EQ(GetLogicalDriveStringsW(8, buffer), 14u);
  EXPECT_EQ(buffer[0], L'#');
}

}  // namespace
