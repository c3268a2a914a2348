// The built shell under Xvfb with a window manager: one instance per user and
// logon, whatever state the runtime folder (XDG_RUNTIME_DIR) is in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// What the test does to the runtime folder before the starts.
enum class Breakage { kLockPathIsAFolder, kMissing, kReadOnly, kAFile, kLockNotReadable, kUnset };

struct LockFolderCase {
  const char* name;
  Breakage breakage;
};

void PrintTo(const LockFolderCase& lock, std::ostream* out) { *out << lock.name; }

// The XDG_RUNTIME_DIR both starts get; null: unset.
QString BreakRuntimeFolder(const ShellFolder& folder, Breakage breakage) {
  const QString run = folder.runtime_dir();
  switch (breakage) {
    case Breakage::kLockPathIsAFolder:
      QDir(run).mkpath("Pelmar.lock");
      return run;
    case Breakage::kMissing:
      return folder.path() + "/missing";
    case Breakage::kReadOnly:
      QFile::setPermissions(run, QFile::ReadOwner | QFile::ExeOwner);
      return run;
    case Breakage::kAFile:
      folder.WriteFile("run-file", "not a folder");
      return folder.path() + "/run-file";
    case Breakage::kLockNotReadable:
      folder.WriteFile("run/Pelmar.lock", "");
      QFile::setPermissions(run + "/Pelmar.lock", QFile::Permissions());
      return run;
    case Breakage::kUnset:
      return QString();
  }
  return run;
}

class SingleInstanceTest : public testing::TestWithParam<LockFolderCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }
  XSession x_;
};

}  // namespace

// A second start exits 0 and brings the first instance's window forward; one
// main window only, so the two never share the profile.
TEST_P(SingleInstanceTest, SecondStartBringsTheFirstForward) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellStart start;
  start.environment.append(
      qMakePair(QString("XDG_RUNTIME_DIR"), BreakRuntimeFolder(folder, GetParam().breakage)));
  ShellProcess first(folder, x_.display(), start);
  const QString window = first.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty()) << first.Errors().toStdString();
  ASSERT_TRUE(Minimize(x_, window));

  ShellProcess second(folder, x_.display(), start);
  ASSERT_TRUE(second.WaitForExit());
  EXPECT_TRUE(second.ExitedNormally());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(ComesForward(x_, window));
  EXPECT_EQ(x_.windows().Named("^Merovan$"), QStringList{window});
  EXPECT_TRUE(first.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    LockFolders, SingleInstanceTest,
    testing::Values(LockFolderCase{"LockPathIsAFolder", Breakage::kLockPathIsAFolder},
                    LockFolderCase{"Missing", Breakage::kMissing},
                    LockFolderCase{"ReadOnly", Breakage::kReadOnly},
                    LockFolderCase{"AFile", Breakage::kAFile},
                    LockFolderCase{"LockNotReadable", Breakage::kLockNotReadable},
                    LockFolderCase{"Unset", Breakage::kUnset}),
    [](const testing::TestParamInfo<LockFolderCase>& info) {
      return std::string(info.param.name);
    });
