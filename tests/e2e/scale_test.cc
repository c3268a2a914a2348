// The shell at fractional and whole scales, in the built shell under Xvfb
// with openbox and two docks (a 27-pixel top panel, a 45-pixel left dock):
// the main window covers the work area and the popup's outer size is the
// size the page asked for times the scale, centred over the main window, to
// the device pixel.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <optional>

#include "support/desktop_dock.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

const char kPoppingPage[] = R"(<html><body>scaled<script>
cef.korvo.PopWindow(400, 300, new URL('popup.html', location.href).href, 'Scaled');
</script></body></html>)";

struct Scale {
  const char* name;
  double factor;
  // How the scale is set: QT_SCALE_FACTOR, else the X resources' Xft.dpi.
  bool by_dpi;
  // Whether the main window covers the work area to the device pixel; at 2x
  // Qt sizes it in steps of two device pixels.
  bool main_exact;
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

std::string Text(const QRect& rect) {
  return QString("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height())
      .toStdString();
}

// Whether the rectangle has the size and its middle is the point: exactly
// (the middle within half a pixel, where the sizes differ by an odd number),
// else within a pixel and two.
bool SizedAndCentred(const QRect& rect, QSize size, QPointF middle, bool exact) {
  const QPointF rect_middle(rect.x() + rect.width() / 2.0, rect.y() + rect.height() / 2.0);
  const int size_slack = exact ? 0 : 1;
  const double middle_slack = exact ? 0.5 : 2;
  return std::abs(rect.width() - size.width()) <= size_slack &&
         std::abs(rect.height() - size.height()) <= size_slack &&
         std::abs(rect_middle.x() - middle.x()) <= middle_slack &&
         std::abs(rect_middle.y() - middle.y()) <= middle_slack;
}

class ScaleTest : public testing::TestWithParam<Scale> {};

}  // namespace

TEST_P(ScaleTest, WindowsKeepTheirSizesAtEveryScale) {
  const Scale& scale = GetParam();
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  const QRect work_area(45, 27, 1235, 773);
  // A window manager that has just started may pass over a dock mapped in
  // its first moments: the docks are put up again until they count.
  std::optional<DesktopDock> top, left;
  bool placed = false;
  for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
    top.reset();
    left.reset();
    top.emplace(x, "top", 27);
    left.emplace(x, "left", 45);
    ASSERT_TRUE(top->ready() && left->ready());
    placed = WorkAreaBecomes(x, work_area, std::chrono::seconds(5));
  }
  ASSERT_TRUE(placed);
  ShellFolder folder(KORVO_EXECUTABLE, kPoppingPage);
  folder.WriteFile("webapp/popup.html", "<html><body>popup</body></html>");
  ShellStart start;
  if (scale.by_dpi) {
    QProcess xrdb;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", x.display());
    xrdb.setProcessEnvironment(environment);
    xrdb.start("xrdb", {"-merge"});
    xrdb.write(QString("Xft.dpi: %1\n").arg(96 * scale.factor).toUtf8());
    xrdb.closeWriteChannel();
    ASSERT_TRUE(xrdb.waitForFinished(10000));
  } else {
    start.environment = {{"QT_SCALE_FACTOR", QString::number(scale.factor)}};
  }
  ShellProcess shell(folder, x.display(), start);
  const QString main_window = shell.LoadedMainWindow(x);
  ASSERT_FALSE(main_window.isEmpty()) << shell.Errors().toStdString();
  const QString popup = x.WaitForWindow("^Scaled$");
  ASSERT_FALSE(popup.isEmpty());

  const QPointF work_area_middle(45 + 1235 / 2.0, 27 + 773 / 2.0);
  QRect main_rect;
  EXPECT_TRUE(WaitUntil([&] {
    main_rect = ClientRect(x, main_window);
    return SizedAndCentred(main_rect, work_area.size(), work_area_middle, scale.main_exact) &&
           (!scale.main_exact || main_rect == work_area);
  })) << Text(main_rect);
  // The outer size is the asked size times the scale; its middle is the
  // main window's, to the device pixel.
  QRect outer;
  const QSize size(qRound(400 * scale.factor), qRound(300 * scale.factor));
  const QPointF main_middle(main_rect.x() + main_rect.width() / 2.0,
                            main_rect.y() + main_rect.height() / 2.0);
  EXPECT_TRUE(WaitUntil([&] {
    outer = OuterRect(x, popup);
    return SizedAndCentred(outer, size, main_middle, true);
  })) << Text(outer)
      << " over " << Text(main_rect);

  // Moved after that, it stays where it was moved: twice, the second move's
  // arrival showing that the first was not undone.
  for (const QPoint to : {QPoint(100, 120), QPoint(140, 160)}) {
    x.Run("xdotool", {"windowmove", popup, QString::number(to.x()), QString::number(to.y())});
    EXPECT_TRUE(WaitUntil([&] { return ClientRect(x, popup).topLeft() == to; }))
        << Text(ClientRect(x, popup));
  }
  EXPECT_EQ(ClientRect(x, popup).topLeft(), QPoint(140, 160));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaleTest,
    testing::Values(Scale{"One", 1, false, true}, Scale{"OneAndAQuarter", 1.25, false, true},
                    Scale{"OneAndAHalf", 1.5, false, true}, Scale{"Two", 2, false, false},
                    Scale{"OneAndAHalfByDpi", 1.5, true, true}),
    [](const testing::TestParamInfo<Scale>& info) { return std::string(info.param.name); });
