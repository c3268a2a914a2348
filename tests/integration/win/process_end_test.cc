#include <gtest/gtest.h>

#include <QProcess>

#include "helper_environment.h"
#include "win/windows.h"

namespace {

using korvo::test::HelperEnvironment;

// TerminateProcess ends the process with the status at once, and what it
// printed is not lost in the buffer.
TEST(ProcessEndTest, TerminateProcessFlushesAndExits) {
  QProcess helper;
  helper.setProcessEnvironment(HelperEnvironment());
  helper.start(KORVO_WIN_TEST_HELPER, {"terminate"});
  ASSERT_TRUE(helper.waitForFinished());
  EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(helper.exitCode(), 7);
  EXPECT_EQ(helper.readAllStandardOutput(), QByteArray("last words\n"));
}

// With no X display reachable (none set, or nobody there) the program says so
// in one line and ends with status 1, no crash.
TEST(ProcessEndTest, NoDisplayEndsWithOneLine) {
  for (const char* display : {"", ":4711"}) {
    QProcessEnvironment environment = HelperEnvironment();
    if (*display) environment.insert("DISPLAY", display);
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(KORVO_WIN_TEST_HELPER, {"platform"});
    ASSERT_TRUE(helper.waitForFinished());
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << display;
    EXPECT_EQ(helper.exitCode(), 1) << display;
    const QByteArray error = helper.readAllStandardError();
    EXPECT_EQ(error.count('\n'), 1) << error.constData();
    EXPECT_TRUE(error.startsWith("korvo: cannot open the display")) << error.constData();
  }
}

}  // namespace
