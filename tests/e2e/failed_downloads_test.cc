// Downloads that fail, as the user meets them in the built shell under Xvfb
// with openbox: the save dialog answered with Enter, then the downloads
// folder goes, the disk fills or the server drops the connection. The page is
// never told of a whole file that is not there, its progress never runs
// backwards, no dialog comes that the user did not ask for, and nothing is
// left behind on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <functional>
#include <optional>

#include "support/loopback_http_server.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/small_disk.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

constexpr int kFileSize = 12 * 1024 * 1024;

// Every file under the folder, hidden ones too, relative to it.
QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

struct FailureCase {
  const char* name;
  // Shapes the reply before the download starts.
  std::function<void(HttpReply& reply)> prepare;
  // Done once the page has heard some progress.
  std::function<void(const QString& downloads)> strike;
  // The options of a small file system as the downloads folder, if one is
  // wanted: it fills mid-way.
  const char* small_disk;
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

const FailureCase kFailures[] = {
    {"FolderRemoved", [](HttpReply&) {},
     [](const QString& downloads) { QDir(downloads).removeRecursively(); }, nullptr},
    {"DiskFull", [](HttpReply&) {}, [](const QString&) {}, "size=4m"},
    {"ConnectionDropped", [](HttpReply& reply) { reply.drop_after = kFileSize / 2; },
     [](const QString&) {}, nullptr},
};

class FailedDownloadTest : public testing::TestWithParam<FailureCase> {};

}  // namespace

TEST_P(FailedDownloadTest, NothingWholeIsClaimedAndNothingIsLeft) {
  const FailureCase& failure = GetParam();
  if (failure.small_disk && geteuid() != 0)
    GTEST_SKIP() << "mounting a small file system needs root";
  LoopbackHttpServer server;
  HttpReply file(200, "application/octet-stream", QByteArray(kFileSize, 'f'));
  file.headers = {{"Content-Disposition", "attachment; filename=big.bin"}};
  file.pieces = 60;
  file.piece_interval_ms = 50;
  ShellOnDisplay started(QString(R"(<html><body>
<a id=file href="%1" autofocus>big.bin</a><script>
window.calls = [];
window.OnBeforeDownload = () => calls.push(['before']);
window.OnDownloadUpdated = (p, r, t, s) => calls.push(['updated', p, r, t, s]);
window.OnDownloadComplete = () => calls.push(['complete']);
</script></body></html>)")
                             .arg(server.Url("/big.bin").toString()));
  ASSERT_TRUE(started.ready()) << started.Errors();
  const QString downloads = started.folder.home() + "/Downloads";
  failure.prepare(file);
  std::optional<SmallDisk> disk;
  if (failure.small_disk) {
    disk.emplace(downloads, failure.small_disk);
    ASSERT_TRUE(disk->mounted());
  }
  server.Serve("/big.bin", file);
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.activeElement.id === 'file'"));

  const auto dialog = [&](std::chrono::milliseconds timeout) {
    return started.shell.WaitForOtherWindow(started.x, started.main_window, timeout);
  };
  started.x.PressKeyIn(started.main_window, "Return");
  const QString save_dialog = dialog(std::chrono::seconds(20));
  ASSERT_FALSE(save_dialog.isEmpty()) << "no save dialog";
  started.x.PressKeyIn(save_dialog, "Return");
  ASSERT_TRUE(
      started.pages.WaitFor("index.html", "calls.some(c => c[0] === 'updated' && c[2] > 0)"))
      << started.pages.Evaluate("index.html", "JSON.stringify(calls)").toString().toStdString();
  failure.strike(downloads);

  // The download has ended when the page has heard its last report (no
  // speed: nothing is coming in) and nothing of the file is left on disk.
  const QString calls_script = "JSON.stringify(calls)";
  EXPECT_TRUE(WaitUntil(
      [&] {
        return started.pages.Evaluate("index.html", "calls[calls.length - 1][4] === 0").toBool() &&
               FilesUnder(started.folder.home()).filter("big.bin").isEmpty();
      },
      std::chrono::seconds(40)))
      << started.pages.Evaluate("index.html", calls_script).toString().toStdString() << " "
      << FilesUnder(started.folder.home()).join(' ').toStdString();
  const QString calls = started.pages.Evaluate("index.html", calls_script).toString();
  EXPECT_EQ(started.shell.OtherWindows(started.x, {started.main_window}), QStringList())
      << "a dialog the user did not ask for";
  EXPECT_TRUE(started.shell.IsRunning());

  const auto holds = [&](const QString& condition) {
    return started.pages.Evaluate("index.html", condition).toBool();
  };
  const QString updates = "calls.filter(c => c[0] === 'updated')";
  EXPECT_TRUE(holds("!calls.some(c => c[0] === 'complete')")) << calls.toStdString();
  EXPECT_TRUE(holds(updates + ".every(c => c[1] < 100 && c[2] < c[3])")) << calls.toStdString();
  EXPECT_TRUE(holds(updates + ".every((c, i, all) => i === 0 || (c[1] >= all[i - 1][1] &&"
                              " c[2] >= all[i - 1][2]))"))
      << calls.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedDownloadTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });
