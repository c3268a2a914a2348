#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "helper_environment.h"
#include "support/wait_until.h"
#include "win/windows.h"

namespace {

using korvo::test::HelperEnvironment;
using korvo::test::WaitUntil;

// Starts the helper holding the lock and waits for its report. A null
// runtime folder leaves XDG_RUNTIME_DIR unset.
std::string StartLockHolder(QProcess& holder, const QString& runtime_dir, const QString& name) {
  QProcessEnvironment environment = HelperEnvironment();
  environment.remove("XDG_RUNTIME_DIR");
  if (!runtime_dir.isNull()) environment.insert("XDG_RUNTIME_DIR", runtime_dir);
  holder.setProcessEnvironment(environment);
  holder.start(KORVO_WIN_TEST_HELPER, {"hold-lock", name});
  if (!holder.waitForStarted() ||
      !WaitUntil([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; })) {
    return {};
  }
  return holder.readLine().trimmed().toStdString();
}

class InstanceLockTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.isValid());
    setenv("XDG_RUNTIME_DIR", runtime_dir_.path().toLocal8Bit().constData(), 1);
  }
  void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }
  QTemporaryDir runtime_dir_;
};

// The first holder takes the lock; every later process gets
// ERROR_ALREADY_EXISTS until the holder is killed, which frees it.
TEST_F(InstanceLockTest, SecondHolderSeesItUntilTheFirstIsKilled) {
  QProcess first;
  EXPECT_EQ(StartLockHolder(first, runtime_dir_.path(), "Pelmar"), "lock 0");
  QProcess second;
  EXPECT_EQ(StartLockHolder(second, runtime_dir_.path(), "Pelmar"), "lock 183");
  second.closeWriteChannel();
  second.waitForFinished();

  EXPECT_NE(CreateMutexW(nullptr, TRUE, L"Pelmar"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Another name is another lock.
  CreateMutexW(nullptr, TRUE, L"Other");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

  first.kill();
  ASSERT_TRUE(first.waitForFinished());
  CreateMutexW(nullptr, TRUE, L"Pelmar");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
}

// The lock needs no folder: whatever XDG_RUNTIME_DIR names (a file, nothing,
// a read-only folder, or it is unset), a second holder sees the first, no
// file is made, and another runtime folder (another logon) is another lock.
TEST_F(InstanceLockTest, NeedsNoUsableFolder) {
  const QString file = runtime_dir_.filePath("file");
  QFile(file).open(QIODevice::WriteOnly);
  const QString read_only = runtime_dir_.filePath("read-only");
  QDir().mkpath(read_only);
  QFile::setPermissions(read_only, QFile::ReadOwner | QFile::ExeOwner);
  const struct {
    const char* name;
    QString runtime_dir;
  } cases[] = {
      {"a file", file},
      {"missing", runtime_dir_.filePath("missing")},
      {"read-only", read_only},
      {"unset", QString()},
  };
  // Unset, the name is shared with every start of this user: make it this
  // test's own.
  const QString name = "Pelmar-test-" + QString::number(getpid());
  for (const auto& c : cases) {
    QProcess first;
    EXPECT_EQ(StartLockHolder(first, c.runtime_dir, name), "lock 0") << c.name;
    QProcess second;
    EXPECT_EQ(StartLockHolder(second, c.runtime_dir, name), "lock 183") << c.name;
    QProcess other_logon;
    EXPECT_EQ(StartLockHolder(other_logon, runtime_dir_.path(), name), "lock 0") << c.name;
    for (QProcess* holder : {&first, &second, &other_logon}) {
      holder->closeWriteChannel();
      holder->waitForFinished();
    }
  }
  EXPECT_EQ(QDir(runtime_dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({"file", "read-only"}));
  EXPECT_TRUE(QDir(read_only).isEmpty());
}

// Any user can bind any abstract name: another user's process holding this
// user's lock address first neither stops the start nor lets a second one in.
TEST_F(InstanceLockTest, AnotherUsersHolderIsPassedOver) {
  if (getuid() != 0) GTEST_SKIP() << "playing another user needs root";
  const QString name = "Pelmar-squat-" + QString::number(getpid());
  QProcess squatter;
  squatter.setProcessEnvironment(HelperEnvironment());
  squatter.start(KORVO_WIN_TEST_HELPER, {"squat-lock", name});
  ASSERT_TRUE(squatter.waitForStarted());
  ASSERT_TRUE(WaitUntil([&] { return squatter.canReadLine(); }));
  ASSERT_EQ(squatter.readLine().trimmed(), "squatting");

  QProcess first;
  EXPECT_EQ(StartLockHolder(first, runtime_dir_.path(), name), "lock 0");
  QProcess second;
  EXPECT_EQ(StartLockHolder(second, runtime_dir_.path(), name), "lock 183");
  for (QProcess* process : {&squatter, &first, &second}) {
    process->closeWriteChannel();
    process->waitForFinished();
  }
}

}  // namespace
