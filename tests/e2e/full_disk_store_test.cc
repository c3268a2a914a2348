// The profile's file system fills while a page writes, then has room again,
// in the built shell under Xvfb with openbox: what the page was told is
// stored is there at the next start, and so is what it stored before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "support/shell_process.h"
#include "support/small_disk.h"
#include "support/storing_page.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Whether a file below the folder holds the text.
bool OnDisk(const QString& folder, const QByteArray& text) {
  for (QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
    QFile file(files.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
  }
  return false;
}

// Fills the file system the path is on with one file.
void Fill(const QString& path) {
  QFile filler(path);
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
  const QByteArray block(64 * 1024, 'f');
  while (filler.write(block) == block.size()) {
  }
}

enum class Room { kDuringTheRun, kBeforeTheNextStart };

class FullDiskStoreTest : public testing::TestWithParam<Room> {};

}  // namespace

TEST_P(FullDiskStoreTest, WhatWasReportedStoredIsKept) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE,
                     QString("<html><body><script>%1</script></body></html>").arg(kStoringScript));
  const QString profile = folder.path() + "/Webkit";
  ASSERT_TRUE(QDir().mkpath(profile));
  const SmallDisk disk(profile, "size=64m");
  ASSERT_TRUE(disk.mounted());
  const QString filler = profile + "/filler";
  ShellPages pages(folder);
  // What the page was told IndexedDB holds, and what it put last in local
  // storage, which tells nobody.
  QString reported_stored = "before the disk filled";
  QString last_local = reported_stored;
  {
    ShellProcess shell(folder, x.display(), pages.arguments());
    const QString window = shell.LoadedMainWindow(x);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(pages.WaitFor("index.html", "typeof Store === 'function'"));
    ASSERT_TRUE(pages.Evaluate("index.html", "Store('" + reported_stored + "')").toBool());
    // Local storage is written within a second.
    ASSERT_TRUE(WaitUntil([&] { return OnDisk(profile + "/Local Storage", "before the disk"); }));
    Fill(filler);
    // Writes larger than what the last pages of a full file system still hold.
    for (int write = 0; write < 5; ++write) {
      const QString value = QString("while full %1").arg(write);
      if (pages.Evaluate("index.html", "Store('" + value + "' + '.'.repeat(300000))").toBool())
        reported_stored = value;
      RunEventsFor(std::chrono::milliseconds(300));
    }
    if (GetParam() == Room::kDuringTheRun) {
      QFile::remove(filler);
      last_local = "room again";
      ASSERT_TRUE(pages.Evaluate("index.html", "Store('room again')").toBool());
      reported_stored = last_local;
    }
    x.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit(10000));
  }
  QFile::remove(filler);
  ShellProcess again(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "typeof IndexedValue === 'function'"));
  EXPECT_EQ(
      pages.Evaluate("index.html", "IndexedValue().then(v => v.replace(/\\.+$/, ''))").toString(),
      reported_stored);
  const QString local = pages.Evaluate("index.html", "localStorage.getItem('kept')").toString();
  EXPECT_EQ(local.left(local.indexOf('.')).toStdString(), last_local.toStdString())
      << again.Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Room, FullDiskStoreTest,
                         testing::Values(Room::kDuringTheRun, Room::kBeforeTheNextStart),
                         [](const testing::TestParamInfo<Room>& info) {
                           return std::string(info.param == Room::kDuringTheRun
                                                  ? "DuringTheRun"
                                                  : "BeforeTheNextStart");
                         });
