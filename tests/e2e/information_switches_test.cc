// The built executable asked for --help or --version, as from a terminal:
// it answers on standard output without a display, and starts nothing,
// touches no storage and takes no lock on the way.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "support/shell_process.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

enum class Answer { kHelp, kVersion, kCannotWrite };

struct InformationCase {
  const char* name;
  QStringList arguments;
  Answer answer;
  // Started through a link in another folder, as /usr/bin/korvo starts it.
  bool through_link = false;
  const char* redirections = "";
};

void PrintTo(const InformationCase& information, std::ostream* out) { *out << information.name; }

// Every file and folder under the shell's folder, its home included.
QStringList Contents(const QString& folder) {
  QStringList entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) entries << QDir(folder).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

// What --help must tell: the shell's options, the Chromium switches with the
// DevTools example, and the start page it loads from the executable's folder.
void ExpectHelp(const QString& output, const QString& start_page) {
  const QStringList facts = {
      R"(^  --about\s+\S)",
      R"(^  --help\s+\S)",
      R"(^  --version\s+\S)",
      R"(Chromium.*\n.*korvo --remote-debugging-port=9222$)",
      R"(\s)" + QRegularExpression::escape(start_page) + R"(\s)",
  };
  for (const QString& fact : facts)
    EXPECT_TRUE(output.contains(QRegularExpression(fact, QRegularExpression::MultilineOption)))
        << fact.toStdString() << " in:\n"
        << output.toStdString();
}

class InformationSwitchTest : public testing::TestWithParam<InformationCase> {};

}  // namespace

// With no display, the answer is on standard output with status 0 (1 when it
// cannot be written), and the shell's folder and home are as they were: no
// browser storage made, no lock left.
TEST_P(InformationSwitchTest, AnswersWithoutDisplayAndTouchesNothing) {
  const InformationCase& information = GetParam();
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellStart start{information.arguments, information.redirections, {}, {}};
  // Storage that fell back to the user's data folder would show in the
  // shell's folder too.
  start.environment.append({"XDG_DATA_HOME", folder.path() + "/data"});
  if (information.through_link) {
    QDir(folder.path()).mkpath("bin");
    start.program = folder.path() + "/bin/korvo";
    ASSERT_TRUE(QFile::link("../korvo", start.program));
  }
  const QStringList before = Contents(folder.path());

  ShellProcess shell(folder, QString(), start);
  ASSERT_TRUE(shell.WaitForExit());
  ASSERT_TRUE(shell.ExitedNormally());
  const QString start_page = QFileInfo(folder.path()).canonicalFilePath() + "/webapp/index.html";
  switch (information.answer) {
    case Answer::kHelp:
      EXPECT_EQ(shell.ExitCode(), 0);
      ExpectHelp(shell.Output(), start_page);
      EXPECT_EQ(shell.Errors().toStdString(), "");
      break;
    case Answer::kVersion:
      EXPECT_EQ(shell.ExitCode(), 0);
      EXPECT_EQ(shell.Output().toStdString(), "korvo " KORVO_VERSION "\n");
      EXPECT_EQ(shell.Errors().toStdString(), "");
      break;
    case Answer::kCannotWrite:
      EXPECT_EQ(shell.ExitCode(), 1);
      EXPECT_TRUE(shell.Errors().contains(QRegularExpression("^korvo: .*standard output.*\n$")))
          << shell.Errors().toStdString();
      break;
  }
  EXPECT_EQ(Contents(folder.path()).join('\n').toStdString(), before.join('\n').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, InformationSwitchTest,
    testing::Values(
        InformationCase{"Help", {"--help"}, Answer::kHelp},
        InformationCase{"Version", {"--version"}, Answer::kVersion},
        // A Chromium switch or --about beside it does not start the shell.
        InformationCase{
            "HelpAfterChromiumSwitch", {"--remote-debugging-port=9222", "--help"}, Answer::kHelp},
        InformationCase{"VersionWithAbout", {"--about", "--version"}, Answer::kVersion},
        // The start page named is in the executable's real folder.
        InformationCase{"HelpThroughLink", {"--help"}, Answer::kHelp, true},
        InformationCase{
            "VersionOnFullDevice", {"--version"}, Answer::kCannotWrite, false, ">/dev/full"}),
    [](const testing::TestParamInfo<InformationCase>& info) {
      return std::string(info.param.name);
    });

// While a shell runs, --help is answered by the new process itself: the
// running shell is not brought forward, as a second start would bring it.
TEST(InformationSwitchWhileRunningTest, HelpLeavesTheRunningShellAlone) {
  XSession x;
  ASSERT_TRUE(x.IsRunning()) << "Xvfb with openbox did not start";
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess running(folder, x.display());
  const QString window = running.LoadedMainWindow(x);
  ASSERT_FALSE(window.isEmpty()) << running.Errors().toStdString();
  ASSERT_TRUE(Minimize(x, window));

  ShellProcess help(folder, x.display(), {"--help"});
  ASSERT_TRUE(help.WaitForExit());
  EXPECT_EQ(help.ExitCode(), 0);
  ExpectHelp(help.Output(), QFileInfo(folder.path()).canonicalFilePath() + "/webapp/index.html");
  EXPECT_TRUE(x.Property(window, "WM_STATE").contains("Iconic"));
  EXPECT_TRUE(running.IsRunning());
}
