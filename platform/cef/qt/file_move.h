// Puts a finished download where the user chose, off the UI thread: the
// windows never wait for the device. On one file system the file is flushed
// to the device and renamed; to another one (a USB stick) it is copied into a
// hidden file beside the target, flushed and renamed into place. Either way
// the target never holds half a file, also after a power cut, and the source
// stays whole until the target is.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace korvo::cef {

// One move, shared by the UI thread and the thread that does it.
class FileMove {
 public:
  enum class Outcome {
    kUnderWay,
    kMoved,    // the file is at the target; the source goes
    kFailed,   // nothing at the target; the source is whole
    kStopped,  // stopped before the target was written: as kFailed
  };

  // Moves from to to, replacing what is there. done runs on the UI thread
  // once the move is over (not at all when context goes first, or once the
  // move was stopped), with an empty text on success, else what went wrong.
  static std::shared_ptr<FileMove> Start(const QString& from, const QString& to, QObject* context,
                                         std::function<void(const QString& error)> done);

  // On the UI thread, as the process ends: lets the move go on for at most
  // limit_ms, then stops it unless it is over. Stopped, the hidden copy goes
  // at once and nothing is written at the target from then on.
  Outcome FinishWithin(qint64 limit_ms);
  // How long the rest of a copy would take at the speed so far; -1 while
  // that is unknown (a rename flushing the file, a copy just begun).
  qint64 RemainingMs() const;

  // The hidden copy a move to another file system writes beside to.
  static QString CopyPathFor(const QString& to);

  FileMove(const QString& from, const QString& to);

 private:
  // On the moving thread: returns 0 or the errno of what failed.
  int Run();
  int CopyInto();
  // Under the lock: the move's last step, unless it was stopped.
  int Commit(const std::function<int()>& step);

  const QByteArray from_;
  const QByteArray copy_;
  const QByteArray to_;
  const QByteArray folder_;
  QElapsedTimer clock_;  // started when made; only read after
  std::atomic<qint64> copy_began_ms_{-1};
  std::atomic<qint64> size_{-1};
  std::atomic<qint64> copied_{0};
  std::atomic<bool> stop_{false};

  std::mutex mutex_;
  std::condition_variable over_;
  Outcome outcome_ = Outcome::kUnderWay;  // guarded by mutex_
  bool copy_made_ = false;                // guarded by mutex_
};

}  // namespace korvo::cef
