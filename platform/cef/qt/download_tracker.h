// One download followed from the engine's request to its end and reported to
// the download handler of the browser that started it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <deque>
#include <memory>
#include <optional>

#include "cef/cef_base.h"
#include "cef/cef_download_item.h"

class QWebEngineDownloadRequest;

namespace korvo::cef {

class Browser;
class ReservedPaths;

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

// A download's life, from the engine's request to its end; its reports to
// the download handler follow from it (ReportOf).
//
//   kDownloading -> kMoving (a part file) -> kSaved | kFailed
//   kDownloading -> kSaved | kFailed | kCancelled
//   kAsking (in a part file, paused) -> kDownloading | kCancelled
enum class DownloadPhase {
  // The engine writes it, into the chosen file or into a part file that
  // becomes the chosen file once whole.
  kDownloading,
  // It waits, paused in a part file, while the user chooses its place in the
  // save dialog: nothing is reported.
  kAsking,
  // Whole in its part file, being put in the chosen place (copied, when that
  // is on another file system).
  kMoving,
  // The chosen file is whole.
  kSaved,
  // It ended without the chosen file: interrupted or cut short by the server
  // (its file goes), or whole but not movable to the chosen place (it stays
  // in its folder under a free name, and the user is told).
  kFailed,
  // The user cancelled it (in the save dialog, or through the handler).
  kCancelled,
};

// What the engine says of a download's bytes.
struct DownloadProgress {
  qint64 received = 0;
  qint64 total = -1;  // as the server announced it; 0 or -1 while unknown
  qint64 speed = 0;   // bytes per second
};

struct DownloadState;

// The item the download handler is given in that phase (without its paths).
DownloadState ReportOf(DownloadPhase phase, const DownloadProgress& progress);

// A download's state at the moment of a callback.
struct DownloadState {
  bool in_progress = false;
  bool complete = false;
  bool canceled = false;
  qint64 speed = 0;   // bytes per second
  int percent = -1;   // -1 while the total is unknown
  qint64 total = -1;  // -1 while unknown
  qint64 received = 0;
  QString full_path;  // empty until the place is chosen
  QString url;
  QString suggested_name;

  bool operator==(const DownloadState& other) const;
};

// A child of the download request; holds the browser that started it. Used
// on the main thread only.
//
// A download whose place the user chooses starts at once into a part file
// and waits, paused, for the answer: the engine wants its path inside its own
// signal, and the save dialog must not stop the pages meanwhile. Nothing is
// reported until the user has chosen; the part file becomes the chosen file
// once the download is whole, or goes when the user cancels or the download
// fails. A download the engine interrupts ends there, so that it is never
// resumed into a place nobody chose.
class DownloadTracker : public QObject {
 public:
  DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request,
                  std::shared_ptr<ReservedPaths> reserved);
  // Ended before it became the chosen file (the process ends, say).
  ~DownloadTracker() override;

  // Saves to the path.
  void SaveTo(const QString& path);
  // Starts into a part file beside the proposed path and asks the user where
  // the download goes.
  void AskWhereToSave(const QString& proposed_path);
  // The engine started the download anew (resuming it by itself): it ends,
  // and its request, which the engine no longer updates, goes once told.
  void EndResumed();
  // Cancels it if it still waits for the user's choice of place, closing the
  // save dialog.
  void CancelAsking();

  const Browser* browser() const { return browser_.get(); }

  // Removes the part file, unless it has become the chosen file. Needs no
  // engine: an end that leaves the engine as it is still takes it away.
  void RemovePartFile();

  // The download as it is now, for the download handler.
  CefRefPtr<CefDownloadItem> Snapshot() const;
  // Its name as the server sent it, made a plain file name.
  QString SuggestedName() const;

 private:
  DownloadState CurrentState() const;
  void PauseWhileAsking();
  void OnUserAnswer(const QString& chosen);
  void OnStateChanged();
  // kSaved once the engine has finished it whole (the part file put in the
  // chosen place), else kFailed.
  void FinishOnceWhole();
  // Enters a phase it stays in (saved, failed, cancelled): its place is free.
  void End(DownloadPhase phase);
  void OnMoved(const QString& error);
  void Fail();
  void ScheduleReport();
  // OnDownloadUpdated, when anything the item shows has changed.
  void ReportChange();
  // A download that ended unfinished reports the progress it had reached.
  void KeepReportedProgress(DownloadState& state) const;

  const CefRefPtr<Browser> browser_;
  QWebEngineDownloadRequest* const request_;  // the parent
  SpeedMeter speed_;
  QElapsedTimer clock_;
  std::optional<DownloadState> last_reported_;
  bool report_scheduled_ = false;
  // The engine went on with the download in a new request: this one never
  // finishes.
  bool resumed_elsewhere_ = false;
  DownloadPhase phase_ = DownloadPhase::kDownloading;
  const std::shared_ptr<ReservedPaths> reserved_;
  // A download into a part file while the user chooses its place.
  QString part_path_;
  QPointer<QDialog> save_dialog_;
  QString chosen_path_;
  // The largest size the server announced: the engine sets the total to what
  // arrived when it finishes.
  qint64 announced_total_ = -1;
};

}  // namespace korvo::cef
