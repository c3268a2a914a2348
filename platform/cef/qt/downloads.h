// Downloads: hands each download the engine starts to the download handler of
// the browser whose page started it, asks where it goes, and reports its
// progress with a speed the runtime measures.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <deque>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace korvo::cef {

// A child of the engine; follows every download of the profile.
class Downloads : public QObject {
 public:
  Downloads(QWebEngineProfile* profile, QObject* parent);

  // Cancels the downloads still under way, as the engine goes: a paused one
  // would keep Chromium from shutting down, and their part files go.
  void CancelUnfinished();

 private:
  // Asks OnBeforeDownload, then accepts or cancels: the engine wants the
  // answer before this returns. A download whose place the user chooses is
  // accepted into a part file while the save dialog is open.
  void OnDownloadRequested(QWebEngineDownloadRequest* request);

  QWebEngineProfile* const profile_;  // the engine's, which outlives this
  QList<QPointer<QWebEngineDownloadRequest>> requests_;  // the engine's
};

// The save dialog a download shows when its handler asks for one. Returns the
// chosen path, or an empty text when the user cancelled. Called from the
// event loop once the download has begun, never inside the engine's signal.
using SaveDialog = std::function<QString(QWidget* parent, const QString& proposed_path)>;

// Replaces the desktop's file dialog, for tests that answer it themselves; an
// empty function brings back the default.
void SetSaveDialog(SaveDialog dialog);

// The current speed of a download, which the engine does not report: bytes
// per second over about the last second of samples.
class SpeedMeter {
 public:
  // A sample: the received byte count at a time in milliseconds (rising).
  void Add(qint64 time_ms, qint64 received_bytes);
  // 0 until two samples at different times exist.
  qint64 BytesPerSecond() const;

 private:
  struct Sample {
    qint64 time_ms;
    qint64 bytes;
  };
  // The newest sample, those of the last second, and the last one before it.
  std::deque<Sample> samples_;
};

}  // namespace korvo::cef
