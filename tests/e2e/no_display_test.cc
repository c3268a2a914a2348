#include <gtest/gtest.h>

#include "support/shell_process.h"

using korvo::test::ShellFolder;
using korvo::test::ShellProcess;

// Without any display the shell says so on one line and exits non-zero.
TEST(NoDisplayTest, ReportsOneLineAndFails) {
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>page</body></html>");
  ShellProcess shell(folder, QString());
  ASSERT_TRUE(shell.WaitForExit());
  EXPECT_TRUE(shell.ExitedNormally());
  EXPECT_NE(shell.ExitCode(), 0);
  EXPECT_EQ(shell.Errors().trimmed().count('\n'), 0) << shell.Errors().toStdString();
  EXPECT_FALSE(shell.Errors().trimmed().isEmpty());
}
