#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "helper_environment.h"
#include "support/wait_until.h"
#include "support/x_session.h"

namespace {

using korvo::test::HelperOnDisplay;
using korvo::test::WaitUntil;
using korvo::test::XSession;

// The integers of an xprop or xwininfo answer, in order.
std::vector<long> Numbers(const QString& text) {
  std::vector<long> numbers;
  static const QRegularExpression number(QStringLiteral("(0x[0-9a-f]+|\\d+)"));
  for (const auto& match : number.globalMatch(text)) {
    numbers.push_back(match.captured(1).toLong(nullptr, 0));
  }
  return numbers;
}

// The value another process (xprop) reads from the window's X property.
QString PropertyOf(const XSession& session, const QString& window, const QString& name) {
  return session.Property(window, name);
}

class X11CrossProcessTest : public testing::Test {
 protected:
  XSession session_;
};

// The marker set with SetPropW is an X property of the window: xprop in
// another process reads 1999 as a 32-bit CARDINAL.
TEST_F(X11CrossProcessTest, PropertyIsReadableFromAnotherProcess) {
  ASSERT_TRUE(session_.IsRunning());
  HelperOnDisplay marked(session_, {"marker", "1999"});
  const QStringList report = marked.FirstLine();
  ASSERT_EQ(report.value(0), "windows");
  EXPECT_EQ(PropertyOf(session_, report.value(1), "Korvo"), "Korvo(CARDINAL) = 1999");
}

// A second process enumerates the display's windows, ignores other values,
// finds the window marked 1999 in another process and brings it to the front.
TEST_F(X11CrossProcessTest, SecondProcessFindsAndActivatesTheMarkedWindow) {
  ASSERT_TRUE(session_.IsRunning());
  HelperOnDisplay decoy(session_, {"marker", "1998"});
  ASSERT_EQ(decoy.FirstLine().value(0), "windows");
  {
    HelperOnDisplay finder(session_, {"find-marker"});
    EXPECT_EQ(finder.FirstLine(), QStringList{"none"});
  }
  HelperOnDisplay marked(session_, {"marker", "1999"});
  const QStringList report = marked.FirstLine();
  ASSERT_EQ(report.value(0), "windows");
  const long marked_window = report.value(1).toLong();
  const long other_window = report.value(2).toLong();
  const auto active = [&] {
    const auto numbers = Numbers(session_.Run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}));
    return numbers.empty() ? 0L : numbers.back();
  };
  ASSERT_TRUE(WaitUntil([&] { return active() == other_window; }));

  HelperOnDisplay finder(session_, {"find-marker"});
  EXPECT_EQ(finder.FirstLine(), QStringList{"found"});
  EXPECT_TRUE(WaitUntil([&] { return active() == marked_window; }));
}

// Under a window manager, a captioned window gets the outer size asked for
// before it was mapped: client size plus the frame extents.
TEST_F(X11CrossProcessTest, OuterSizeIncludesTheWindowManagerFrame) {
  ASSERT_TRUE(session_.IsRunning());
  HelperOnDisplay popup(session_, {"popup", "800", "600"});
  const QStringList report = popup.FirstLine();
  ASSERT_EQ(report.value(0), "popup");
  const QString window = report.value(1);
  std::vector<long> frame;
  std::vector<long> outer;
  const bool sized = WaitUntil([&] {
    frame = Numbers(PropertyOf(session_, window, "_NET_FRAME_EXTENTS"));
    const QString info = session_.Run("xwininfo", {"-id", window});
    const auto width = Numbers(info.section("Width:", 1, 1).section('\n', 0, 0));
    const auto height = Numbers(info.section("Height:", 1, 1).section('\n', 0, 0));
    if (frame.size() != 4 || width.empty() || height.empty()) return false;
    outer = {width[0] + frame[0] + frame[1], height[0] + frame[2] + frame[3]};
    return outer == std::vector<long>{800, 600};
  });
  EXPECT_TRUE(sized) << "outer " << (outer.empty() ? 0 : outer[0]) << "x"
                     << (outer.empty() ? 0 : outer[1]);
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_GT(frame[2], 0) << "the window manager gave the window a caption";
}

// A dialog closed before the window manager framed it, while its place was
// still being kept, gets no native window again from a geometry event still
// on its way; nor does the view beside it, which would cover the main window
// as a window of its own.
TEST_F(X11CrossProcessTest, ClosedDialogLeavesNoNativeWindowBehind) {
  ASSERT_TRUE(session_.IsRunning());
  HelperOnDisplay helper(session_, {"closed-dialog"});
  EXPECT_EQ(helper.FirstLine().join(' ').toStdString(), "closed 0 0");
}

// With a display, the program runs on X11 (xcb) even when nothing chose a
// platform.
TEST_F(X11CrossProcessTest, DisplayMeansXcb) {
  ASSERT_TRUE(session_.IsRunning());
  HelperOnDisplay helper(session_, {"platform"});
  EXPECT_EQ(helper.FirstLine(), QStringList{"xcb"});
  // It may have ended while its line was awaited.
  ASSERT_TRUE(WaitUntil([&] { return helper.process().state() == QProcess::NotRunning; }));
  EXPECT_EQ(helper.process().exitCode(), 5);
}

}  // namespace
