// The built shell under Xvfb with a window manager: the main window, the
// single instance and the ways the program ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "support/process_signals.h"
#include "support/reserved_port.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using korvo::test::ComesForward;
using korvo::test::kPlainPage;
using korvo::test::Minimize;
using korvo::test::ReservePort;
using korvo::test::RunEventsFor;
using korvo::test::ShellFolder;
using korvo::test::ShellProcess;
using korvo::test::SignalProcess;
using korvo::test::WaitUntil;
using korvo::test::XSession;

namespace {

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }

  // The id of the visible main window, found by its title.
  QString FindMainWindow() { return x_.WaitForWindow("^Merovan$"); }

  XSession x_;
};

}  // namespace

// The window is titled Merovan, frameless, at the origin with the work area's
// size, carries the marker 1999 and an icon.
TEST_F(MainWindowTest, ShowsTheBorderlessMainWindowOverTheWorkArea) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  const QString window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();

  const QString geometry = x_.Run("xwininfo", {"-id", window});
  EXPECT_TRUE(geometry.contains("Absolute upper-left X:  0")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Absolute upper-left Y:  0")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Width: 1280")) << geometry.toStdString();
  EXPECT_TRUE(geometry.contains("Height: 800")) << geometry.toStdString();
  // Motif hints: flags, functions, decorations; the decorations flag is set
  // and there are none.
  const QString motif_hints = x_.Property(window, "_MOTIF_WM_HINTS");
  EXPECT_TRUE(QRegularExpression("= 0x2, 0x[0-9a-f]+, 0x0").match(motif_hints).hasMatch())
      << motif_hints.toStdString();
  EXPECT_TRUE(x_.Property(window, "Korvo").endsWith("= 1999"))
      << x_.Property(window, "Korvo").toStdString();
  EXPECT_TRUE(x_.Property(window, "_NET_WM_ICON").contains("Icon"));
  EXPECT_TRUE(shell.IsRunning());
}

// A second start restores and activates the first instance's window and ends
// with 0; the first goes on.
// The window manager meets one main window from the start: mapped once, with
// the page's view already in it, and its X id never changes, so scripts and
// tools that keep the id keep the window.
TEST_F(MainWindowTest, MainWindowIsMappedOnceWithOneId) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  // Every change of the window manager's list of managed windows, from
  // before the shell starts.
  QProcess spy;
  spy.start("xprop", {"-display", x_.display(), "-root", "-spy", "_NET_CLIENT_LIST"});
  ASSERT_TRUE(spy.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return spy.bytesAvailable() > 0; }));
  ShellProcess shell(folder, x_.display());
  const QString main_window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(main_window.isEmpty());
  // The first second is when a window made anew would show.
  RunEventsFor(std::chrono::seconds(1));
  spy.kill();
  spy.waitForFinished();

  QStringList lists;
  for (const QString& line : QString(spy.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    lists << line.section('#', 1).simplified();
  // Managed from the first list that holds it to the last, never another.
  const QString id = "0x" + QString::number(main_window.toULongLong(), 16);
  while (!lists.isEmpty() && lists.first().isEmpty()) lists.removeFirst();
  ASSERT_FALSE(lists.isEmpty());
  for (const QString& list : lists) EXPECT_EQ(list, id) << lists.join(" | ").toStdString();
}

TEST_F(MainWindowTest, SecondStartBringsTheFirstForwardAndExitsZero) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess first(folder, x_.display());
  const QString window = first.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(Minimize(x_, window));

  ShellProcess second(folder, x_.display());
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(ComesForward(x_, window));
  EXPECT_TRUE(first.IsRunning());
}

// Alt+F4 on the main window ends the process at once with status 0.
TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheProcessWithZero) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  const QString window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
  x_.PressKeyIn(window, "alt+F4");
  ASSERT_TRUE(shell.WaitForExit()) << shell.Errors().toStdString();
  EXPECT_TRUE(shell.ExitedNormally());
  EXPECT_EQ(shell.ExitCode(), 0);
}

// Ended as soon as its window shows, while the start page is still starting,
// the shell finishes its end work well inside the end's two-second limit and
// ends by the signal.
TEST_F(MainWindowTest, EndsPromptlyWhileTheStartPageStarts) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  ASSERT_FALSE(FindMainWindow().isEmpty());
  QElapsedTimer ending;
  ending.start();
  SignalProcess(shell.pid(), SIGTERM);
  ASSERT_TRUE(shell.WaitForExit()) << shell.Errors().toStdString();
  EXPECT_LT(ending.elapsed(), 1500);
  EXPECT_FALSE(shell.ExitedNormally());
  EXPECT_EQ(shell.ExitCode(), SIGTERM);
}

// window.open in the main browser opens no window and writes the START line.
// The popup the page asks for next shows that the request was dealt with.
TEST_F(MainWindowTest, NewWindowRequestsOpenNothing) {
  ShellFolder folder(KORVO_EXECUTABLE, R"(<html><body><script>
window.open('about:blank');
cef.korvo.PopWindow(300, 200, 'about:blank', 'Asked next');
</script></body></html>)");
  ShellProcess shell(folder, x_.display());
  ASSERT_FALSE(FindMainWindow().isEmpty());
  ASSERT_TRUE(WaitUntil([&] {
    return shell.Output().contains("str   =   OnBeforePopup START\n ");
  })) << shell.Output().toStdString();
  const QString popup = x_.WaitForWindow("^Asked next$");
  ASSERT_FALSE(popup.isEmpty());
  // The windows the window manager manages for the shell: wmctrl's lines are
  // "id desktop pid host title".
  const QStringList managed = x_.Run("wmctrl", {"-lp"}).split('\n', Qt::SkipEmptyParts);
  QStringList shells;
  for (const QString& line : managed) {
    if (line.section(' ', 2, 2, QString::SectionSkipEmpty) == QString::number(shell.pid()))
      shells << line;
  }
  EXPECT_EQ(shells.size(), 2) << managed.join('\n').toStdString();
}

// A folder without the start page still starts; the failed load shows the
// error page (one load end) and nothing hangs.
TEST_F(MainWindowTest, StartsWithoutAStartPage) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  QFile::remove(folder.path() + "/webapp/index.html");
  ShellProcess shell(folder, x_.display());
  ASSERT_FALSE(FindMainWindow().isEmpty());
  EXPECT_TRUE(WaitUntil([&] { return shell.Output().contains("OnBeforePopup END"); }));
  EXPECT_TRUE(shell.IsRunning());
}

// The lock of a killed instance does not block the next start.
TEST_F(MainWindowTest, StartsAfterAnInstanceWasKilled) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  {
    ShellProcess killed(folder, x_.display());
    ASSERT_FALSE(FindMainWindow().isEmpty());
    SignalProcess(killed.pid(), SIGKILL);
    ASSERT_TRUE(killed.WaitForExit());
  }
  ASSERT_TRUE(WaitUntil([&] { return x_.windows().Named("^Merovan$", false).isEmpty(); }));
  ShellProcess next(folder, x_.display());
  EXPECT_FALSE(FindMainWindow().isEmpty());
  EXPECT_TRUE(next.IsRunning());
}

// A second start while the first holds the instance lock but shows no window
// yet (still starting) exits 0 and makes no window.
TEST_F(MainWindowTest, SecondStartDuringStartUpExitsZero) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  QProcess starting;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", folder.runtime_dir());
  starting.setProcessEnvironment(environment);
  starting.start(KORVO_WIN_TEST_HELPER, {"hold-lock", "Pelmar"});
  ASSERT_TRUE(starting.waitForReadyRead(10000));
  ASSERT_EQ(starting.readLine().trimmed(), "lock 0");

  ShellProcess second(folder, x_.display());
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(x_.windows().Named("^Merovan$", false).isEmpty());
  starting.closeWriteChannel();
  starting.waitForFinished(5000);
}

// A switch on the shell's own command line reaches the engine: DevTools lists
// the start page.
TEST_F(MainWindowTest, RemoteDebuggingPortFromTheCommandLineServesDevTools) {
  ShellFolder folder(KORVO_EXECUTABLE, "<html><head><title>devtools-probe</title></head></html>");
  const QString port = QString::number(ReservePort());
  ShellProcess shell(folder, x_.display(), {"--remote-debugging-port=" + port});
  ASSERT_FALSE(FindMainWindow().isEmpty());
  QString pages;
  EXPECT_TRUE(WaitUntil([&] {
    pages = x_.Run("curl", {"-s", "http://127.0.0.1:" + port + "/json"});
    return pages.contains("\"url\": \"korvo://app/\"");
  })) << pages.toStdString();
}
