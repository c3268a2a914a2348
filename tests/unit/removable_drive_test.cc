#include "bridge/removable_drive.h"

#include <gtest/gtest.h>

#include "support/drive_fixture.h"
#include "support/recording_opener.h"
#include "support/wait_until.h"

using korvo::test::DriveFixture;
using korvo::test::kSystemMounts;
using korvo::test::RecordingOpener;
using korvo::test::WaitUntil;

namespace {

class RemovableDriveTest : public DriveFixture {
 protected:
  void SetUp() override {
    DriveFixture::SetUp();
    AddDisk({"sda", false, false, {"sda1", "sda2"}});
  }
};

}  // namespace

// Only fixed drives: none is chosen and nothing opens.
TEST_F(RemovableDriveTest, OnlyFixedDrivesGiveNone) {
  WriteMounts(kSystemMounts);
  RecordingOpener opener;
  EXPECT_EQ(FindRemovableDrive(), CString());
  OpenRemovableDrive();
  // A stick plugged in next is opened: the call before it was dealt with.
  AddDisk({"sdc", true, true, {"sdc1"}});
  WriteMounts(std::string(kSystemMounts) + "/dev/sdc1 /media/u/STICK vfat rw 0 0\n");
  OpenRemovableDrive();
  ASSERT_TRUE(WaitUntil([&] { return opener.Calls().contains("/media/u/STICK/"); }));
  EXPECT_EQ(opener.Calls(), QStringList{"/media/u/STICK/"});
}

// Of several removable drives the last in path order wins: a stick after a
// removable disk on another bus, and the later of two sticks.
TEST_F(RemovableDriveTest, LastRemovableDriveWins) {
  AddDisk({"sdb", true, false, {}});
  AddDisk({"sdc", true, true, {"sdc1"}});
  AddDisk({"sdd", true, true, {"sdd1"}});
  WriteMounts(std::string(kSystemMounts) + "/dev/sdb /media/FLOPPY vfat rw 0 0\n");
  EXPECT_EQ(FindRemovableDrive(), CString(L"/media/FLOPPY/"));
  WriteMounts(std::string(kSystemMounts) + "/dev/sdb /media/FLOPPY vfat rw 0 0\n" +
              "/dev/sdd1 /media/u/ZETA vfat rw 0 0\n/dev/sdc1 /media/u/ALPHA vfat rw 0 0\n");
  // A stick plugged in between two calls is found by the second.
  EXPECT_EQ(FindRemovableDrive(), CString(L"/media/u/ZETA/"));
}

// A USB disk that reports itself fixed and sits on no USB bus is not found.
TEST_F(RemovableDriveTest, FixedExternalDiskIsNotFound) {
  AddDisk({"sde", false, false, {"sde1"}});
  WriteMounts(std::string(kSystemMounts) + "/dev/sde1 /media/u/BACKUP ext4 rw 0 0\n");
  EXPECT_EQ(FindRemovableDrive(), CString());
}

// The drive's root goes to the desktop's opener as one argument.
TEST_F(RemovableDriveTest, OpensTheDriveRoot) {
  AddDisk({"sdc", true, true, {"sdc1"}});
  WriteMounts(std::string(kSystemMounts) +
              "/dev/sdc1 /media/u/MY\\040$(touch\\040x) vfat rw 0 0\n");
  RecordingOpener opener;
  OpenRemovableDrive();
  EXPECT_TRUE(WaitUntil([&] { return !opener.Calls().isEmpty(); }));
  EXPECT_EQ(opener.Calls(), QStringList{"/media/u/MY $(touch x)/"});
}
