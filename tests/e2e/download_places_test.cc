// A download saved, in the built shell under Xvfb with openbox, to a place on
// another file system than the downloads folder, as a USB stick is: one with
// room, one too small, one the user cannot write. The file system is checked
// afterwards, not only what the page heard. Mounting needs root.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "support/loopback_http_server.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/small_disk.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

constexpr int kFileSize = 3 * 1024 * 1024;

struct Place {
  const char* name;
  const char* mount_options;
  unsigned long mount_flags;
  // Whether the file can end there.
  bool fits;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class DownloadPlaceTest : public testing::TestWithParam<Place> {};

}  // namespace

// Where it fits, the file ends whole where the user chose and the page hears
// it complete once it is there. Where it does not, the whole file stays in
// the downloads folder under its name, the user is told in a dialog, the page
// never hears it complete, and nothing is left on the other file system.
TEST_P(DownloadPlaceTest, EndsWholeWhereChosenOrWholeInDownloads) {
  const Place& place = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "mounting a file system needs root";
  LoopbackHttpServer server;
  HttpReply file(200, "application/octet-stream", QByteArray(kFileSize, 'd'));
  file.headers = {{"Content-Disposition", "attachment; filename=data.bin"}};
  file.pieces = 10;
  file.piece_interval_ms = 30;
  server.Serve("/data.bin", file);
  ShellOnDisplay started(QString(R"(<html><body>
<a id=file href="%1">data.bin</a><script>
window.calls = [];
window.OnBeforeDownload = () => calls.push('before');
window.OnDownloadUpdated = (p) => calls.push(p);
window.OnDownloadComplete = () => calls.push('complete');
</script></body></html>)")
                             .arg(server.Url("/data.bin").toString()));
  ASSERT_TRUE(started.ready()) << started.Errors();
  const QString stick = started.folder.home() + "/stick";
  ASSERT_TRUE(QDir().mkpath(stick));
  const SmallDisk disk(stick, place.mount_options, place.mount_flags);
  ASSERT_TRUE(disk.mounted());
  const QString downloads = started.folder.home() + "/Downloads";

  started.pages.Evaluate("index.html", "document.getElementById('file').click(); true");
  const QString dialog = started.shell.WaitForOtherWindow(started.x, started.main_window);
  ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
  started.x.PressKeyIn(dialog, "ctrl+a");
  started.x.Run("xdotool", {"type", "--delay", "20", stick + "/data.bin"});
  started.x.PressKeyIn(dialog, "Return");

  if (place.fits) {
    EXPECT_TRUE(started.pages.WaitFor("index.html", "calls.includes('complete')"));
    EXPECT_EQ(QFileInfo(stick + "/data.bin").size(), kFileSize);
    EXPECT_EQ(FilesIn(stick), QStringList{"data.bin"});
    EXPECT_EQ(FilesIn(downloads), QStringList());
    return;
  }
  // The whole file, kept where the download ran.
  EXPECT_TRUE(WaitUntil([&] { return QFileInfo(downloads + "/data.bin").size() == kFileSize; }))
      << FilesIn(downloads).join(' ').toStdString();
  EXPECT_EQ(FilesIn(downloads), QStringList{"data.bin"});
  EXPECT_EQ(FilesIn(stick), QStringList());
  // The message box that says so, titled like the window it is over.
  EXPECT_TRUE(WaitUntil([&] {
    for (const QString& window : started.shell.OtherWindows(started.x, {started.main_window}))
      if (started.x.Run("xdotool", {"getwindowname", window}) == "Merovan") return true;
    return false;
  })) << "nobody was told";
  EXPECT_FALSE(
      started.pages.Evaluate("index.html", "calls.includes('complete') || calls.includes(100)")
          .toBool())
      << started.pages.Evaluate("index.html", "JSON.stringify(calls)").toString().toStdString();
  EXPECT_TRUE(started.shell.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Places, DownloadPlaceTest,
                         testing::Values(Place{"OtherFileSystem", "size=16m", 0, true},
                                         Place{"TooSmall", "size=1m", 0, false},
                                         Place{"ReadOnly", "size=16m", MS_RDONLY, false}),
                         [](const testing::TestParamInfo<Place>& info) {
                           return std::string(info.param.name);
                         });
