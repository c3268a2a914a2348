// The main window covers the work area, at its origin and size, as a desktop
// panel comes and goes: the built shell under Xvfb with a window manager, and
// under mutter with two monitors.
#include <gtest/gtest.h>

#include <QProcess>
#include <optional>

#include "support/desktop_dock.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

// With a panel on any edge when the shell starts, the main window and the
// page cover exactly the rest of the screen.
TEST(WorkAreaTest, MainWindowStartsOverTheWorkAreaWhateverEdgeHasAPanel) {
  const struct {
    const char* edge;
    QRect work_area;  // on the 1280x800 screen with a 40-pixel dock there
  } cases[] = {
      {"top", QRect(0, 40, 1280, 760)},
      {"bottom", QRect(0, 0, 1280, 760)},
      {"left", QRect(40, 0, 1240, 800)},
      {"right", QRect(0, 0, 1240, 800)},
  };
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  const QRect screen(0, 0, 1280, 800);
  for (const auto& edge : cases) {
    SCOPED_TRACE(edge.edge);
    ASSERT_TRUE(WorkAreaBecomes(x, screen, std::chrono::seconds(20)));
    // A window manager that has just started may pass over a dock mapped in
    // its first moments: the dock is put up again until it counts.
    std::optional<DesktopDock> panel;
    bool placed = false;
    for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
      panel.reset();
      panel.emplace(x, edge.edge, 40);
      ASSERT_TRUE(panel->ready());
      placed = WorkAreaBecomes(x, edge.work_area, std::chrono::seconds(5));
    }
    ASSERT_TRUE(placed);
    ShellFolder folder(KORVO_EXECUTABLE, "<html><body>work area</body></html>");
    ShellPages pages(folder);
    ShellProcess shell(folder, x.display(), pages.arguments());
    const QString main_window = shell.LoadedMainWindow(x);
    ASSERT_FALSE(main_window.isEmpty()) << shell.Errors().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return ClientRect(x, main_window) == edge.work_area; }))
        << ClientRect(x, main_window).x() << "," << ClientRect(x, main_window).y() << " "
        << ClientRect(x, main_window).width() << "x" << ClientRect(x, main_window).height();
    EXPECT_TRUE(pages.WaitFor("index.html", QString("innerWidth === %1 && innerHeight === %2")
                                                .arg(edge.work_area.width())
                                                .arg(edge.work_area.height())));
  }
}

// A panel that reserves the top 40 pixels after the shell has started moves
// the main window below it, with the page filling the rest; when the panel
// goes, the window covers the screen again, and it follows the screen when
// that changes size.
TEST(WorkAreaTest, MainWindowFollowsPanelsAndTheScreenSize) {
  ShellOnDisplay started("<html><body>work area</body></html>");
  ASSERT_TRUE(started.ready()) << started.Errors();
  ASSERT_TRUE(WaitUntil(
      [&] { return ClientRect(started.x, started.main_window) == QRect(0, 0, 1280, 800); }));

  DesktopDock panel(started.x, "top", 40);
  ASSERT_TRUE(panel.ready());
  ASSERT_TRUE(WaitUntil([&] { return started.x.windows().WorkArea() == QRect(0, 40, 1280, 760); }));
  EXPECT_TRUE(WaitUntil([&] {
    return ClientRect(started.x, started.main_window) == QRect(0, 40, 1280, 760);
  })) << ClientRect(started.x, started.main_window).height();
  EXPECT_TRUE(started.pages.WaitFor("index.html", "innerWidth === 1280 && innerHeight === 760"));

  panel.Remove();
  EXPECT_TRUE(WaitUntil(
      [&] { return ClientRect(started.x, started.main_window) == QRect(0, 0, 1280, 800); }));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "innerWidth === 1280 && innerHeight === 800"));

  // The screen shrinks (xrandr changes the screen size and then complains
  // that the one mode no longer fits it, so its status is not looked at).
  started.x.Run("xrandr", {"--fb", "1024x700"});
  EXPECT_TRUE(WaitUntil([&] {
    return ClientRect(started.x, started.main_window) == QRect(0, 0, 1024, 700);
  })) << ClientRect(started.x, started.main_window).width()
      << "x" << ClientRect(started.x, started.main_window).height();
  EXPECT_TRUE(started.pages.WaitFor("index.html", "innerWidth === 1024 && innerHeight === 700"));
  EXPECT_TRUE(started.shell.IsRunning());
}

// Two monitors side by side, the left one the primary: the main window
// covers the primary monitor without the docks on it, whatever docks the
// other monitor has, and follows them as they come and go.
TEST(WorkAreaTest, MainWindowKeepsToThePrimaryMonitorsWorkArea) {
  XSession x(Desktop::kMutterTwoMonitors);
  ASSERT_TRUE(x.IsRunning());
  const auto client_rect = [&](const QString& window) {
    const QRect rect = ClientRect(x, window);
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
  };
  DesktopDock other_top(x, "top", 27, QPair<int, int>(1280, 2559));
  DesktopDock other_bottom(x, "bottom", 40, QPair<int, int>(1280, 2559));
  ASSERT_TRUE(other_top.ready() && other_bottom.ready());
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>work area</body></html>");
  ShellPages pages(folder);
  ShellProcess shell(folder, x.display(), pages.arguments());
  const QString main_window = shell.LoadedMainWindow(x);
  ASSERT_FALSE(main_window.isEmpty()) << shell.Errors().toStdString();
  const struct {
    const char* step;
    const char* client_rect;
  } expected[] = {
      {"docks on the other monitor only", "0,0 1280x800"},
      {"a dock on the primary's left", "45,0 1235x800"},
      {"and one along its bottom", "45,0 1235x770"},
      {"the left one gone", "0,0 1280x770"},
  };
  std::optional<DesktopDock> left, bottom;
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(expected[step].step);
    if (step == 1) left.emplace(x, "left", 45);
    if (step == 2) bottom.emplace(x, "bottom", 30, QPair<int, int>(0, 1279));
    if (step == 3) left.reset();
    EXPECT_TRUE(WaitUntil([&] { return client_rect(main_window) == expected[step].client_rect; }))
        << client_rect(main_window).toStdString();
  }
  EXPECT_TRUE(pages.WaitFor("index.html", "innerWidth === 1280 && innerHeight === 770"));
}
