#include "qt/file_move.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <thread>

namespace korvo::cef {
namespace {

// A copy is timed only once it has run this long.
constexpr qint64 kSpeedKnownAfterMs = 100;

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

QString ErrorText(int error) { return QString::fromLocal8Bit(strerror(error)); }

void FlushFolder(const QByteArray& folder) {
  if (const int directory = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

// Writes all of the buffer; 0 or the errno.
int WriteAll(int out, const char* buffer, ssize_t size) {
  for (ssize_t written = 0; written < size;) {
    const ssize_t put = write(out, buffer + written, size_t(size - written));
    if (put < 0 && errno != EINTR) return errno;
    if (put > 0) written += put;
  }
  return 0;
}

}  // namespace

FileMove::FileMove(const QString& from, const QString& to)
    : from_(Bytes(from)),
      copy_(Bytes(CopyPathFor(to))),
      to_(Bytes(to)),
      folder_(Bytes(QFileInfo(to).absolutePath())) {
  clock_.start();
}

std::shared_ptr<FileMove> FileMove::Start(const QString& from, const QString& to, QObject* context,
                                          std::function<void(const QString& error)> done) {
  auto move = std::make_shared<FileMove>(from, to);
  std::thread([move, guard = QPointer<QObject>(context), done = std::move(done)] {
    const int error = move->Run();
    if (move->stop_) return;
    // The context is looked at on the UI thread only; dropped when it went.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done, error] {
          if (guard) done(error ? ErrorText(error) : QString());
        },
        Qt::QueuedConnection);
  }).detach();
  return move;
}

QString FileMove::CopyPathFor(const QString& to) {
  const QFileInfo target(to);
  return target.dir().filePath(QStringLiteral(".%1.copy").arg(target.fileName()));
}

int FileMove::Run() {
  // The data reaches the device before the rename does: after a power cut
  // the name never stands for an empty file.
  if (const int file = open(from_.constData(), O_RDONLY | O_CLOEXEC); file >= 0) {
    fsync(file);
    close(file);
  }
  int error =
      Commit([this] { return rename(from_.constData(), to_.constData()) == 0 ? 0 : errno; });
  if (error == EXDEV) error = CopyInto();
  if (!error) FlushFolder(folder_);
  return error;
}

int FileMove::Commit(const std::function<int()>& step) {
  std::lock_guard lock(mutex_);
  if (stop_) return ECANCELED;
  const int error = step();
  if (error != EXDEV) {
    outcome_ = error ? Outcome::kFailed : Outcome::kMoved;
    over_.notify_all();
  }
  return error;
}

int FileMove::CopyInto() {
  const int in = open(from_.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Commit([] { return errno; });
  struct stat source {};
  if (fstat(in, &source) == 0) size_ = source.st_size;
  copy_began_ms_ = clock_.elapsed();
  int out = -1;
  {
    // Made under the lock, so that a stop either finds the copy or keeps it
    // from being made.
    std::lock_guard lock(mutex_);
    if (!stop_) out = open(copy_.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    copy_made_ = out >= 0;
  }
  int error = out < 0 ? (stop_ ? ECANCELED : errno) : 0;
  char buffer[1 << 16];
  while (!error && !stop_) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    error = WriteAll(out, buffer, got);
    copied_ += got;
  }
  close(in);
  if (out >= 0) {
    if (!error && !stop_ && fsync(out) != 0) error = errno;
    if (close(out) != 0 && !error) error = errno;
  }
  error = Commit([&] {
    if (!error && rename(copy_.constData(), to_.constData()) != 0) error = errno;
    if (error) unlink(copy_.constData());
    return error;
  });
  if (error == ECANCELED) return error;
  if (!error) unlink(from_.constData());
  return error;
}

FileMove::Outcome FileMove::FinishWithin(qint64 limit_ms) {
  std::unique_lock lock(mutex_);
  over_.wait_for(lock, std::chrono::milliseconds(limit_ms),
                 [this] { return outcome_ != Outcome::kUnderWay; });
  if (outcome_ != Outcome::kUnderWay) return outcome_;
  stop_ = true;
  outcome_ = Outcome::kStopped;
  // The moving thread may still write to it; the name goes now, and the
  // space with the process.
  if (copy_made_) unlink(copy_.constData());
  return outcome_;
}

qint64 FileMove::RemainingMs() const {
  const qint64 size = size_;
  const qint64 copied = copied_;
  const qint64 began = copy_began_ms_;
  const qint64 elapsed = clock_.elapsed() - began;
  if (began < 0 || size < 0 || copied <= 0 || elapsed < kSpeedKnownAfterMs) return -1;
  return (size - copied) * elapsed / copied;
}

}  // namespace korvo::cef
