#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "helper_environment.h"
#include "support/wait_until.h"
#include "win/windows.h"

namespace {

using korvo::test::HelperEnvironment;
using korvo::test::WaitUntil;

// Starts the helper holding the lock and waits for its report.
std::string StartLockHolder(QProcess& holder, const QString& runtime_dir, const QString& name) {
  QProcessEnvironment environment = HelperEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime_dir);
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

// Without XDG_RUNTIME_DIR the lock lives in a folder of the user's that only
// the user can enter.
TEST_F(InstanceLockTest, FallsBackToAPrivateFolder) {
  unsetenv("XDG_RUNTIME_DIR");
  const std::string name = "korvo-test-" + std::to_string(getpid());
  const std::wstring wide(name.begin(), name.end());
  ASSERT_NE(CreateMutexW(nullptr, TRUE, wide.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  const std::string folder = "/tmp/korvo-" + std::to_string(getuid());
  struct stat info {};
  ASSERT_EQ(stat((folder + "/" + name + ".lock").c_str(), &info), 0);
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
  unlink((folder + "/" + name + ".lock").c_str());
}

}  // namespace
