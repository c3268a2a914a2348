// The built shell under Xvfb with a window manager, started as launchers and
// supervisors start it: with standard descriptors closed or standard output
// on a full device, and what a normal start prints on each stream.
#include <gtest/gtest.h>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

struct StreamCase {
  const char* name;
  const char* redirections;
};

void PrintTo(const StreamCase& stream, std::ostream* out) { *out << stream.name; }

class StandardStreamsTest : public testing::TestWithParam<StreamCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }
  XSession x_;
};

}  // namespace

// The shell works as usual: the main window maps and its page loads, a second
// start exits 0 and brings it forward, and closing it ends it with 0.
TEST_P(StandardStreamsTest, ShellWorksWithTheStreamsItIsGiven) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellPages pages(folder);
  ShellProcess first(folder, x_.display(),
                     ShellStart{pages.arguments(), GetParam().redirections, {}, {}});
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << first.Errors().toStdString();
  const QString window = x_.WaitForWindow("^Merovan$");
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(Minimize(x_, window));

  ShellProcess second(folder, x_.display(), ShellStart{{}, GetParam().redirections, {}, {}});
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(ComesForward(x_, window));

  x_.PressKeyIn(window, "alt+F4");
  ASSERT_TRUE(first.WaitForExit()) << first.Errors().toStdString();
  EXPECT_TRUE(first.ExitedNormally());
  EXPECT_EQ(first.ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StandardStreamsTest,
    testing::Values(StreamCase{"StdoutClosed", ">&-"}, StreamCase{"StderrClosed", "2>&-"},
                    StreamCase{"StdinClosed", "<&-"}, StreamCase{"AllClosed", "<&- >&- 2>&-"},
                    StreamCase{"StdoutFull", ">/dev/full"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

namespace {

class StartOutputTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }
  XSession x_;
};

}  // namespace

// A normal start prints its diagnostic lines on standard output, byte for
// byte, and nothing on standard error, though its page logs and throws; the
// engine's set-up dump and the page's console come back when the user asks
// for them with QT_LOGGING_RULES.
TEST_F(StartOutputTest, StandardErrorHoldsOnlyWhatTheUserAskedFor) {
  const struct {
    const char* name;
    const char* logging_rules;
    const char* expected_errors;
  } cases[] = {
      {"normal start", nullptr, ""},
      {"dump asked for", "qt.webenginecontext.info=true", "qt.webenginecontext:"},
      {"console asked for", "js=true", "js: page says hello"},
  };
  for (const auto& c : cases) {
    ShellFolder folder(KORVO_EXECUTABLE,
                       "<html><body><script>console.log('page says hello')</script>"
                       "<script>throw new Error('page fault')</script></body></html>");
    ShellStart start;
    if (c.logging_rules)
      start.environment.append(qMakePair(QString("QT_LOGGING_RULES"), QString(c.logging_rules)));
    ShellProcess shell(folder, x_.display(), start);
    const QString window = shell.LoadedMainWindow(x_);
    ASSERT_FALSE(window.isEmpty()) << c.name << shell.Errors().toStdString();
    x_.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit()) << c.name;
    EXPECT_EQ(shell.Output().toStdString(), "OnContextCreated:ffff\nstr   =   OnBeforePopup END\n ")
        << c.name;
    if (*c.expected_errors)
      EXPECT_TRUE(shell.Errors().startsWith(c.expected_errors)) << shell.Errors().toStdString();
    else
      EXPECT_EQ(shell.Errors().toStdString(), "") << c.name;
  }
}
