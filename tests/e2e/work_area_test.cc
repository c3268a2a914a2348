// The main window follows the work area as a desktop panel comes and goes:
// the built shell under Xvfb with a window manager.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

// A panel that reserves the top 40 pixels after the shell has started shrinks
// the main window to the work area, from the screen origin, with the page
// filling it; when the panel goes, the window covers the screen again, and
// it follows the screen when that changes size.
TEST(WorkAreaTest, MainWindowFollowsPanelsAndTheScreenSize) {
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>work area</body></html>");
  ShellPages pages(folder);
  ShellProcess shell(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"));
  const QString main_window = x.WaitForWindow("^Merovan$");
  ASSERT_TRUE(WaitUntil([&] { return ClientRect(x, main_window) == QRect(0, 0, 1280, 800); }));

  QProcess panel;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", x.display());
  panel.setProcessEnvironment(environment);
  panel.start(KORVO_X_TEST_CLIENT, {"panel", "40"});
  ASSERT_TRUE(panel.waitForReadyRead(10000));
  ASSERT_TRUE(WaitUntil([&] {
    return x.Run("xprop", {"-root", "_NET_WORKAREA"}).contains("0, 40, 1280, 760");
  }));
  EXPECT_TRUE(WaitUntil([&] { return ClientRect(x, main_window) == QRect(0, 0, 1280, 760); }))
      << ClientRect(x, main_window).height();
  EXPECT_TRUE(pages.WaitFor("index.html", "innerWidth === 1280 && innerHeight === 760"));

  panel.kill();
  panel.waitForFinished(5000);
  EXPECT_TRUE(WaitUntil([&] { return ClientRect(x, main_window) == QRect(0, 0, 1280, 800); }));
  EXPECT_TRUE(pages.WaitFor("index.html", "innerWidth === 1280 && innerHeight === 800"));

  // The screen shrinks (xrandr changes the screen size and then complains
  // that the one mode no longer fits it, so its status is not looked at).
  x.Run("xrandr", {"--fb", "1024x700"});
  EXPECT_TRUE(WaitUntil([&] { return ClientRect(x, main_window) == QRect(0, 0, 1024, 700); }))
      << ClientRect(x, main_window).width() << "x" << ClientRect(x, main_window).height();
  EXPECT_TRUE(pages.WaitFor("index.html", "innerWidth === 1024 && innerHeight === 700"));
  EXPECT_TRUE(shell.IsRunning());
}
