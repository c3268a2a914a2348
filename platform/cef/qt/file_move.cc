#include "qt/file_move.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <thread>

namespace korvo::cef {
namespace {

QByteArray Bytes(const QString& path) { return QFile::encodeName(path); }

QString ErrorText(int error) { return QString::fromLocal8Bit(strerror(error)); }

void FlushFolder(const QByteArray& folder) {
  if (const int directory = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      directory >= 0) {
    fsync(directory);
    close(directory);
  }
}

// On the worker thread: copy, flush, rename into place, flush the folder.
// Returns 0 or the errno of what failed; the copy goes on failure.
int CopyInto(const QByteArray& from, const QByteArray& copy, const QByteArray& to,
             const QByteArray& folder) {
  const int in = open(from.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = open(copy.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    const int error = errno;
    close(in);
    return error;
  }
  int error = 0;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    for (ssize_t written = 0; written < got && !error;) {
      const ssize_t put = write(out, buffer + written, size_t(got - written));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) written += put;
    }
    if (error) break;
  }
  close(in);
  if (!error && fsync(out) != 0) error = errno;
  if (close(out) != 0 && !error) error = errno;
  if (!error && rename(copy.constData(), to.constData()) != 0) error = errno;
  if (error) {
    unlink(copy.constData());
    return error;
  }
  FlushFolder(folder);
  unlink(from.constData());
  return 0;
}

// On the worker thread. The data reaches the device before the rename does:
// after a power cut the name never stands for an empty file.
int MoveInto(const QByteArray& from, const QByteArray& copy, const QByteArray& to,
             const QByteArray& folder) {
  if (const int file = open(from.constData(), O_RDONLY | O_CLOEXEC); file >= 0) {
    fsync(file);
    close(file);
  }
  if (rename(from.constData(), to.constData()) == 0) {
    FlushFolder(folder);
    return 0;
  }
  return errno == EXDEV ? CopyInto(from, copy, to, folder) : errno;
}

}  // namespace

QString CopyPathFor(const QString& to) {
  const QFileInfo target(to);
  return target.dir().filePath(QStringLiteral(".%1.copy").arg(target.fileName()));
}

void MoveFile(const QString& from, const QString& to, QObject* context,
              std::function<void(const QString& error)> done) {
  std::thread([from = Bytes(from), copy = Bytes(CopyPathFor(to)), to = Bytes(to),
               folder = Bytes(QFileInfo(to).absolutePath()), guard = QPointer<QObject>(context),
               done = std::move(done)] {
    const int error = MoveInto(from, copy, to, folder);
    // The context is looked at on the UI thread only; dropped when it went.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done, error] {
          if (guard) done(error ? ErrorText(error) : QString());
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace korvo::cef
