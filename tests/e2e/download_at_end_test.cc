// The built shell, under Xvfb with openbox, ended while a download the user
// saved onto another file system (a USB stick; here a tmpfs the test mounts)
// is still being put there or is still arriving: by SIGTERM, by Alt+F4 on
// its main window, by the page's CloseWindow, or by losing its display. The
// file systems and the process are checked afterwards. The downloads folder,
// where the engine writes the part file, is a tmpfs of its own too: the
// gigabytes never reach the disk that the other tests' profiles are on.
// Mounting needs root.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <optional>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_process.h"
#include "support/small_disk.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Large enough that copying it onto the other disk takes a while.
constexpr qint64 kFileSize = qint64(1536) << 20;
// The still-arriving download's server sends this much, then holds the rest.
constexpr qint64 kArrived = qint64(64) << 20;
constexpr qint64 kPage = 4096;
// The end's own limit is a few seconds; this leaves room for a busy machine.
constexpr int kEndTimeoutMs = 10000;

// The file's bytes, made from their offsets: each 4 KiB page starts with its
// offset and goes on with the same noise, so that a hole, a lost piece or
// pieces in the wrong order show.
const QByteArray& Noise() {
  static const QByteArray noise = [] {
    QByteArray bytes(kPage, Qt::Uninitialized);
    quint32 state = 2463534242u;
    for (char& byte : bytes) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      byte = char(state);
    }
    return bytes;
  }();
  return noise;
}

void FileBytes(qint64 offset, char* data, qint64 size) {
  char page[kPage];
  while (size > 0) {
    const qint64 start = offset / kPage * kPage;
    const qint64 count = qMin(size, start + kPage - offset);
    memcpy(page, Noise().constData(), kPage);
    qToLittleEndian<quint64>(quint64(start), page);
    memcpy(data, page + (offset - start), size_t(count));
    offset += count;
    data += count;
    size -= count;
  }
}

// Empty when the file holds the download whole, else what is wrong with it.
QString WhatIsWrongWith(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return path + " cannot be read";
  if (file.size() != kFileSize) return QString("%1 has %2 bytes").arg(path).arg(file.size());
  QByteArray expected(1 << 20, Qt::Uninitialized);
  for (qint64 offset = 0; offset < kFileSize; offset += expected.size()) {
    FileBytes(offset, expected.data(), expected.size());
    if (file.read(expected.size()) != expected)
      return QString("%1 differs in the MiB at %2").arg(path).arg(offset);
  }
  return QString();
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot |
                                QDir::Dirs);
}

qint64 AvailableMemory() {
  QFile meminfo("/proc/meminfo");
  if (!meminfo.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : meminfo.readAll().split('\n'))
    if (line.startsWith("MemAvailable:"))
      return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

enum class End { kSigterm, kAltF4, kCloseWindow, kDisplayGone };

struct EndCause {
  const char* name;
  End end;
};

void PrintTo(const EndCause& cause, std::ostream* out) { *out << cause.name; }

class DownloadAtEndTest : public testing::TestWithParam<EndCause> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "mounting the other disk (tmpfs) needs root";
    // The part file, the copy on the other disk, and room besides.
    if (AvailableMemory() < 3 * kFileSize)
      GTEST_SKIP() << "the two tmpfs need " << (2 * kFileSize >> 20) << " MiB of memory and more, "
                   << (AvailableMemory() >> 20) << " MiB are available";
  }

  // Starts the shell and the page's download, answered in the save dialog
  // with a place on the other disk; the server sends hold_after bytes and
  // holds the rest, or sends all when it is negative.
  void StartDownload(qint64 hold_after) {
    x_.emplace();
    ASSERT_TRUE(x_->IsRunning());
    HttpReply file(200, "application/octet-stream", QByteArray());
    file.headers = {{"Content-Disposition", "attachment; filename=data.bin"}};
    file.generated_size = kFileSize;
    file.generate = FileBytes;
    file.hold_after = hold_after;
    server_.Serve("/data.bin", file);
    folder_.emplace(KORVO_EXECUTABLE, QString(R"(<html><body>
<a id=file href="%1">data.bin</a><script>
window.calls = [];
window.OnBeforeDownload = () => {};
window.OnDownloadUpdated = (p, r) => calls.push(r);
window.OnDownloadComplete = () => calls.push('complete');
</script></body></html>)")
                                          .arg(server_.Url("/data.bin").toString()));
    downloads_ = folder_->home() + "/Downloads";
    stick_ = folder_->home() + "/stick";
    ASSERT_TRUE(QDir().mkpath(stick_));
    ASSERT_TRUE(QDir().mkpath(downloads_));
    const QByteArray room = "size=" + QByteArray::number(kFileSize + (qint64(64) << 20));
    disk_.emplace(stick_, room.constData());
    ASSERT_TRUE(disk_->mounted());
    downloads_disk_.emplace(downloads_, room.constData());
    ASSERT_TRUE(downloads_disk_->mounted());
    pages_.emplace(*folder_);
    shell_.emplace(*folder_, x_->display(), pages_->arguments());
    window_ = shell_->LoadedMainWindow(*x_);
    ASSERT_FALSE(window_.isEmpty()) << shell_->Errors().toStdString();

    pages_->Evaluate("index.html", "document.getElementById('file').click(); true");
    const QString dialog = shell_->WaitForOtherWindow(*x_, window_);
    ASSERT_FALSE(dialog.isEmpty()) << "no save dialog";
    x_->PressKeyIn(dialog, "ctrl+a");
    x_->Run("xdotool", {"type", "--delay", "20", stick_ + "/data.bin"});
    x_->PressKeyIn(dialog, "Return");
  }

  // Ends the shell by the cause and waits for the process to end.
  void EndShell() {
    ASSERT_TRUE(shell_->IsRunning()) << shell_->Errors().toStdString();
    QElapsedTimer ending;
    ending.start();
    switch (GetParam().end) {
      case End::kSigterm:
        ASSERT_TRUE(SignalProcess(shell_->pid(), SIGTERM));
        break;
      case End::kAltF4:
        x_->PressKeyIn(window_, "alt+F4");
        break;
      case End::kCloseWindow:
        pages_->Evaluate("index.html", "setTimeout(() => cef.korvo.CloseWindow()); true");
        break;
      case End::kDisplayGone:
        x_.reset();
        break;
    }
    ASSERT_TRUE(shell_->WaitForExit(kEndTimeoutMs))
        << "still running " << ending.elapsed() << " ms after the end began";
  }

  // The process ended as its cause says (docs/operators.md).
  void ExpectTheCausesStatus() {
    switch (GetParam().end) {
      case End::kSigterm:
        EXPECT_FALSE(shell_->ExitedNormally());
        EXPECT_EQ(shell_->ExitCode(), SIGTERM);
        break;
      case End::kAltF4:
      case End::kCloseWindow:
        EXPECT_TRUE(shell_->ExitedNormally());
        EXPECT_EQ(shell_->ExitCode(), 0);
        break;
      case End::kDisplayGone:
        EXPECT_TRUE(shell_->ExitedNormally());
        EXPECT_EQ(shell_->ExitCode(), 1);
        break;
    }
  }

  std::optional<XSession> x_;
  LoopbackHttpServer server_;
  std::optional<ShellFolder> folder_;
  // Unmounted before the folder they are on goes, after the shell has.
  std::optional<SmallDisk> disk_;
  std::optional<SmallDisk> downloads_disk_;
  std::optional<ShellPages> pages_;
  std::optional<ShellProcess> shell_;
  QString window_;
  QString downloads_;
  QString stick_;
};

const EndCause kEnds[] = {
    {"SIGTERM", End::kSigterm},
    {"AltF4", End::kAltF4},
    {"CloseWindow", End::kCloseWindow},
    {"DisplayGone", End::kDisplayGone},
};

}  // namespace

// Ended while the whole file is being copied onto the other disk, the shell
// loses no download: the file ends whole either where the user chose or in
// the downloads folder (then standard error says where, in one line), no
// copy or part file is left on either disk, and the status is the cause's.
TEST_P(DownloadAtEndTest, WhileMovingTheFileIsKeptWhole) {
  ASSERT_NO_FATAL_FAILURE(StartDownload(-1));
  const QString copy = stick_ + "/.data.bin.copy";
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo::exists(copy); }, std::chrono::seconds(90)))
      << "no copy onto the other disk; downloads: " << FilesIn(downloads_).join(' ').toStdString()
      << "; page: "
      << pages_->Evaluate("index.html", "JSON.stringify(calls.slice(-3))").toString().toStdString();
  ASSERT_FALSE(QFileInfo::exists(stick_ + "/data.bin")) << "the move was over before the end";
  const qint64 copied = QFileInfo(copy).size();
  ASSERT_NO_FATAL_FAILURE(EndShell());
  ExpectTheCausesStatus();

  const QStringList on_stick = FilesIn(stick_);
  const QStringList in_downloads = FilesIn(downloads_);
  const QString where = QString(
                            "ended with %1 MiB copied; on the other disk: %2; in the "
                            "downloads folder: %3")
                            .arg(copied >> 20)
                            .arg(on_stick.join(' '), in_downloads.join(' '));
  if (on_stick == QStringList{"data.bin"}) {
    EXPECT_EQ(in_downloads, QStringList()) << where.toStdString();
    EXPECT_EQ(WhatIsWrongWith(stick_ + "/data.bin"), QString());
  } else {
    EXPECT_EQ(on_stick, QStringList()) << where.toStdString();
    ASSERT_EQ(in_downloads.size(), 1) << "the file is lost; " << where.toStdString()
                                      << "; standard error: " << shell_->Errors().toStdString();
    EXPECT_TRUE(QRegularExpression(R"(^data( \(\d+\))?\.bin$)").match(in_downloads[0]).hasMatch())
        << where.toStdString();
    const QString kept = downloads_ + "/" + in_downloads[0];
    EXPECT_EQ(WhatIsWrongWith(kept), QString());
    const QString errors = shell_->Errors();
    EXPECT_EQ(errors.split('\n').filter(kept).size(), 1) << errors.toStdString();
  }
}

// Ended while the download still arrives (the server holds the rest), the
// shell leaves nothing of it on either disk, and the status is the cause's.
TEST_P(DownloadAtEndTest, WhileArrivingNothingIsLeft) {
  ASSERT_NO_FATAL_FAILURE(StartDownload(kArrived));
  // The page hears of the download once the user has answered; the part
  // file then holds what has come.
  ASSERT_TRUE(pages_->WaitFor("index.html", "calls.length > 0"));
  ASSERT_TRUE(WaitUntil([&] {
    const QStringList files = FilesIn(downloads_);
    return files.size() == 1 && QFileInfo(downloads_ + "/" + files[0]).size() > 0;
  })) << "no part file in the downloads folder: "
      << FilesIn(downloads_).join(' ').toStdString();
  ASSERT_NO_FATAL_FAILURE(EndShell());
  ExpectTheCausesStatus();
  EXPECT_EQ(FilesIn(downloads_), QStringList());
  EXPECT_EQ(FilesIn(stick_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ends, DownloadAtEndTest, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCause>& info) {
                           return std::string(info.param.name);
                         });
