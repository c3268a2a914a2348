#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "support/wait_until.h"
#include "win/shellapi.h"
#include "win/windows.h"

namespace {

using korvo::test::WaitUntil;

// The helper on a pinned environment: no display, no chosen platform.
QProcessEnvironment HelperEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  return environment;
}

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

// TerminateProcess ends the process with the status at once, and what it
// printed is not lost in the buffer.
TEST(ProcessTest, TerminateProcessFlushesAndExits) {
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
TEST(ProcessTest, NoDisplayEndsWithOneLine) {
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

// The shell's opener gets the file as one argument, byte for byte; no shell
// interprets quotes, $(...) or spaces.
TEST(ShellExecuteTest, OpenerGetsTheNameAsOneArgument) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString record = folder.filePath("record");
  const QString opener = folder.filePath("xdg-open");
  {
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$KORVO_RECORD.tmp\"\n"
        "mv \"$KORVO_RECORD.tmp\" \"$KORVO_RECORD\"\n");
  }
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray old_path = qgetenv("PATH");
  qputenv("PATH", folder.path().toLocal8Bit() + ":" + old_path);
  qputenv("KORVO_RECORD", record.toLocal8Bit());

  const QString touched = folder.filePath("touched");
  const std::wstring name =
      (L"/media/us b/it's \"x\" $(touch " + touched.toStdWString() + L") \u4E2D\u6587/");
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, nullptr, name.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
  qputenv("PATH", old_path);
  EXPECT_GT(result, 32);
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(record); }));
  QFile recorded(record);
  ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(recorded.readAll()), "1\n" + QString::fromStdWString(name));
  EXPECT_FALSE(QFile::exists(touched));
}

// Without an opener on PATH the call reports failure (32 or less).
TEST(ShellExecuteTest, MissingOpenerFails) {
  QTemporaryDir empty;
  const QByteArray old_path = qgetenv("PATH");
  qputenv("PATH", empty.path().toLocal8Bit());
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, nullptr, L"/media/usb/", nullptr, nullptr, SW_SHOWMAXIMIZED));
  qputenv("PATH", old_path);
  EXPECT_LE(result, 32);
}

}  // namespace
