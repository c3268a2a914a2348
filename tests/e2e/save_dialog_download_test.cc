// A download as the user meets it in the built shell under Xvfb with a window
// manager: a link pressed with Enter, the save dialog accepted with Enter,
// progress reported to the page with the size the server sent.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "support/loopback_http_server.h"
#include "support/recording_opener.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

constexpr int kFileSize = 3 * 1024 * 1024;

}  // namespace

// The dialog proposes the Downloads folder; Enter saves there. The page hears
// every update with the total from the first one, never an unknown total, and
// the main window stays on screen.
TEST(SaveDialogDownloadTest, EnterInTheSaveDialogSavesAndThePageHearsTheTotal) {
  LoopbackHttpServer server;
  HttpReply file(200, "application/octet-stream", QByteArray(kFileSize, 'd'));
  file.headers = {{"Content-Disposition", "attachment; filename=data.bin"}};
  file.pieces = 30;
  file.piece_interval_ms = 30;
  server.Serve("/data.bin", file);
  RecordingOpener opener;
  ShellOnDisplay started(QString(R"(<html><body>
<a id=file href="%1" autofocus>data.bin</a><script>
window.calls = [];
window.OnBeforeDownload = () => calls.push(['before']);
window.OnDownloadUpdated = (p, r, t, s) => calls.push(['updated', p, r, t, s]);
window.OnDownloadComplete = () => calls.push(['complete']);
</script></body></html>)")
                             .arg(server.Url("/data.bin").toString()));
  ASSERT_TRUE(started.ready()) << started.Errors();
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.activeElement.id === 'file'"))
      << started.shell.Errors().toStdString();

  started.x.PressKeyIn(started.main_window, "Return");
  const QString dialog = started.shell.WaitForOtherWindow(started.x, started.main_window);
  ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
  started.x.PressKeyIn(dialog, "Return");

  const QString saved = started.folder.home() + "/Downloads/data.bin";
  ASSERT_TRUE(started.pages.WaitFor("index.html", "calls.some(c => c[0] === 'complete')"))
      << started.pages.Evaluate("index.html", "JSON.stringify(calls)").toString().toStdString();
  EXPECT_EQ(QFileInfo(saved).size(), kFileSize);
  const QString calls = started.pages.Evaluate("index.html", "JSON.stringify(calls)").toString();
  const auto holds = [&](const char* condition) {
    return started.pages.Evaluate("index.html", condition).toBool();
  };
  EXPECT_TRUE(holds("calls[0][0] === 'before' && calls[1][0] === 'updated'"))
      << calls.toStdString();
  EXPECT_TRUE(
      holds("calls.filter(c => c[0] === 'updated').every(c => c[3] === 3145728 &&"
            " c[1] === Math.floor(c[2] * 100 / 3145728))"))
      << calls.toStdString();
  EXPECT_TRUE(holds("calls.some(c => c[0] === 'updated' && c[2] > 0 && c[2] < 3145728)"))
      << calls.toStdString();
  EXPECT_EQ(started.x.windows().Named("^Merovan$"), QStringList{started.main_window});
  EXPECT_TRUE(WaitUntil([&] {
    return opener.Calls() == QStringList{started.folder.home() + "/Downloads"};
  })) << opener.Calls().join('|').toStdString();
  EXPECT_TRUE(started.shell.IsRunning());
}
