#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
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
