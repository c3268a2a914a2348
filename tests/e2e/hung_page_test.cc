// A page whose script never returns, ended by the user's Alt+F4, by SIGTERM or
// by its own CloseWindow just before it hung, in the built shell under Xvfb
// with openbox: what it stored a second before it hung is there at the next
// start.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

enum class Ending { kKeys, kSigterm, kCloseWindow };

struct HungEnd {
  const char* name;
  Ending ending;
  const char* keys;
};

void PrintTo(const HungEnd& end, std::ostream* out) { *out << end.name; }

class HungPageTest : public testing::TestWithParam<HungEnd> {};

}  // namespace

// The window goes at once and the process ends within a few seconds, as the
// user asked, however long the script would run.
TEST_P(HungPageTest, LastWriteBeforeTheHangIsKept) {
  const HungEnd& end = GetParam();
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>hangs</body></html>");
  ShellPages pages(folder);
  const QString value = QString("before the hang, %1").arg(end.name);
  {
    ShellProcess shell(folder, x.display(), pages.arguments());
    const QString main_window = shell.LoadedMainWindow(x);
    ASSERT_FALSE(main_window.isEmpty()) << shell.Errors().toStdString();
    const QString closing = end.ending == Ending::kCloseWindow ? "cef.korvo.CloseWindow();" : "";
    pages.Evaluate("index.html", QString("localStorage.setItem('kept', '%1');"
                                         " setTimeout(() => { %2 for (;;) {} }, 1000); true")
                                     .arg(value, closing));
    RunEventsFor(std::chrono::milliseconds(1500));

    QElapsedTimer ending;
    ending.start();
    if (end.ending == Ending::kKeys)
      x.PressKeyIn(main_window, end.keys);
    else if (end.ending == Ending::kSigterm)
      SignalProcess(shell.pid(), SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return x.windows().Named("^Merovan$").isEmpty(); },
                          std::chrono::seconds(2)))
        << "the window stayed";
    ASSERT_TRUE(shell.WaitForExit(15000));
    EXPECT_LT(ending.elapsed(), 9000);
    if (end.ending != Ending::kSigterm) {
      EXPECT_TRUE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), 0);
    } else {
      EXPECT_FALSE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), SIGTERM);
    }
  }
  ShellProcess again(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << again.Errors().toStdString();
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString(), value);
}

INSTANTIATE_TEST_SUITE_P(Ends, HungPageTest,
                         testing::Values(HungEnd{"AltF4", Ending::kKeys, "alt+F4"},
                                         HungEnd{"SIGTERM", Ending::kSigterm, nullptr},
                                         HungEnd{"CloseWindow", Ending::kCloseWindow, nullptr}),
                         [](const testing::TestParamInfo<HungEnd>& info) {
                           return std::string(info.param.name);
                         });

// A download waits in its save dialog when the page hangs: the end that
// leaves the engine as it is takes the part file away all the same.
TEST(HungPageTest, LeavesNoPartFile) {
  LoopbackHttpServer server;
  server.Serve("/report.bin", SlowDownload("report.bin"));
  ShellOnDisplay started(QString(R"(<html><body>
<a id=download href="%1">report.bin</a><script>
window.OnBeforeDownload = () => {};
window.OnDownloadUpdated = () => {};
window.OnDownloadComplete = () => {};
</script></body></html>)")
                             .arg(server.Url("/report.bin").toString()));
  ASSERT_TRUE(started.ready()) << started.Errors();
  const QDir downloads(started.folder.home() + "/Downloads");
  started.pages.Evaluate("index.html", "document.getElementById('download').click(); true");
  ASSERT_FALSE(started.shell.WaitForOtherWindow(started.x, started.main_window).isEmpty())
      << "no save dialog";
  ASSERT_TRUE(WaitUntil([&] { return !downloads.isEmpty(QDir::Files | QDir::Hidden); }));
  started.pages.Evaluate("index.html", "setTimeout(() => { for (;;) {} }); true");
  // The main window's close; Alt+F4 would close the dialog in front.
  started.x.Run("wmctrl", {"-i", "-c", started.main_window});
  ASSERT_TRUE(started.shell.WaitForExit(15000));
  EXPECT_EQ(started.shell.ExitCode(), 0);
  EXPECT_EQ(downloads.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
