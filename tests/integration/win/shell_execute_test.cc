/*
 * Runs ShellExecuteW under a PATH each test sets, so that a recording script, or nothing, stands
 * in for the desktop's opener. The script is another process and answers through the file
 * KORVO_RECORD names, which the test awaits before reading. PATH belongs to the whole process, so
 * it is put back right after the call, before a failed check can return.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "support/wait_until.h"
#include "win/shellapi.h"
#include "win/windows.h"

namespace {

using korvo::test::WaitUntil;

// The shell's opener gets the file as one argument, byte for byte; no shell
// interprets quotes, $(...) or spaces.
TEST(ShellExecuteTest, OpenerGetsTheNameAsOneArgument) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString record = folder.filePath("record");
  const QString opener = folder.filePath("xdg-open");
  {
    // The block closes the script before it is run: its text is flushed, and Linux refuses to
    // execute a file still open for writing.
    QFile script(opener);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes the argument count, then the first argument; the rename makes the record appear only
    // once complete.
    script.write(
        "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$KORVO_RECORD.tmp\"\n"
        "mv \"$KORVO_RECORD.tmp\" \"$KORVO_RECORD\"\n");
  }
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray old_path = qgetenv("PATH");
  qputenv("PATH", folder.path().toLocal8Bit() + ":" + old_path);
  qputenv("KORVO_RECORD", record.toLocal8Bit());

  // Exists afterwards only if a shell ran the $(touch ...) in the name.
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
  // The old PATH is not appended, so an installed xdg-open is not found there.
  qputenv("PATH", empty.path().toLocal8Bit());
  const auto result = reinterpret_cast<std::intptr_t>(
      ShellExecuteW(nullptr, nullptr, L"/media/usb/", nullptr, nullptr, SW_SHOWMAXIMIZED));
  qputenv("PATH", old_path);
  EXPECT_LE(result, 32);
}

}  // namespace
