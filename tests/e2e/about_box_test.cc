// The About box from the main window's menu: the built shell under Xvfb with a
// window manager.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using korvo::test::ShellFolder;
using korvo::test::ShellProcess;
using korvo::test::UserCanResize;
using korvo::test::WaitUntil;
using korvo::test::XSession;

// Alt+Space opens the window menu; its About entry opens the modal About box,
// which shows its text in a CJK font and closes with OK.
TEST(AboutBoxTest, OpensFromTheWindowMenuAndClosesWithOk) {
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>about</body></html>");
  ShellProcess shell(folder, x.display());
  ASSERT_TRUE(WaitUntil([&] { return shell.Output().contains("OnBeforePopup END"); }));
  const QString main_window = x.WaitForWindow("^Merovan$");
  ASSERT_FALSE(main_window.isEmpty());

  x.Run("xdotool", {"windowactivate", "--sync", main_window});
  x.Run("xdotool", {"key", "alt+space"});
  // The About entry's access key.
  QString about;
  ASSERT_TRUE(WaitUntil([&] {
    x.Run("xdotool", {"key", "a"});
    about = x.Run("xdotool", {"search", "--onlyvisible", "--name", "^\u5173\u4e8e Korvo$"}, 3000);
    return !about.isEmpty();
  }));

  const QTemporaryDir screenshots;
  const QString screenshot = screenshots.path() + "/about.png";
  x.Run("import", {"-window", about, screenshot});
  const QImage image(screenshot);
  ASSERT_FALSE(image.isNull());
  // Text was drawn: the box is not one flat colour.
  int dark_pixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int xpos = 0; xpos < image.width(); ++xpos)
      if (qGray(image.pixel(xpos, y)) < 96) ++dark_pixels;
  EXPECT_GT(dark_pixels, 50);

  EXPECT_FALSE(UserCanResize(x, about));

  x.Run("xdotool", {"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] {
    return x.Run("xdotool", {"search", "--onlyvisible", "--name", "^\u5173\u4e8e Korvo$"})
        .isEmpty();
  }));
  EXPECT_EQ(x.Run("xdotool", {"search", "--onlyvisible", "--name", "^Merovan$"}), main_window);
  EXPECT_TRUE(shell.IsRunning());
}
