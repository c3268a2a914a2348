#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "helper_environment.h"
#include "support/x_session.h"
#include "win/windows.h"

namespace {

using korvo::test::HelperEnvironment;
using korvo::test::HelperOnDisplay;
using korvo::test::XSession;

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

// The display goes; the end work meets the broken connection too, after it
// handed a write to another thread. That stops the end work, and the process
// ends at the time limit, with the write done and status 1.
TEST(ProcessEndTest, DisplayLostAgainInTheEndWorkKeepsItsWrites) {
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  QTemporaryDir folder;
  const QString written = folder.filePath("written");
  HelperOnDisplay helper(*x, {"end-without-display", written});
  ASSERT_EQ(helper.FirstLine(), QStringList{"shown"});

  x.reset();
  ASSERT_TRUE(helper.process().waitForFinished(10000));
  EXPECT_EQ(helper.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(helper.process().exitCode(), 1);
  QFile file(written);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the write handed over was lost";
  EXPECT_EQ(file.readAll(), QByteArray("written"));
}

// Qt may first warn of something that failed on the dead connection: in its
// place standard error holds the one line that says the display went, and
// the process ends with status 1.
TEST(ProcessEndTest, DisplayLostSaysOnlyThat) {
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  HelperOnDisplay helper(*x, {"warn-without-display"});
  ASSERT_EQ(helper.FirstLine(), QStringList{"waiting"});

  x.reset();
  ASSERT_TRUE(helper.process().waitForFinished(10000));
  EXPECT_EQ(helper.process().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(helper.process().exitCode(), 1);
  const QByteArray error = helper.process().readAllStandardError();
  EXPECT_TRUE(error.startsWith("The X11 connection broke: I/O error")) << error.constData();
  EXPECT_EQ(error.count('\n'), 1) << error.constData();
}

}  // namespace
