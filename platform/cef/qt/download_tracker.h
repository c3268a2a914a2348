// One download followed from the engine's request to its end and reported to
// the download handler of the browser that started it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "cef/cef_base.h"
#include "cef/cef_download_item.h"
#include "qt/download_phase.h"
#include "qt/download_report.h"
#include "qt/speed_meter.h"

class QWebEngineDownloadRequest;

namespace korvo::win {
class EndParticipant;
}

namespace korvo::cef {

class Browser;
class FileMove;
class ReservedPaths;

// A child of the download request; holds the browser that started it. Used
// on the main thread only. Its life is a DownloadPhase (download_phase.h).
//
// A download whose place the user chooses starts at once into a part file
// and waits, paused, for the answer: the engine wants its path inside its own
// signal, and the save dialog must not stop the pages meanwhile. Nothing is
// reported until the user has chosen, or the download has failed; the part
// file becomes the chosen file once the download is whole, or goes when the
// user cancels or the download fails. A download the engine interrupts ends
// there, so that it is never resumed into a place nobody chose.
//
// The move of a whole part file to the chosen place takes part in the
// process's end: the end lets it finish if it soon will, else stops it and
// keeps the part file, whole, in its folder under the chosen name, saying
// where on standard error. Once the end has begun, the handler is told
// nothing more.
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

  // Removes the part file, unless it has become the chosen file or the file
  // the user keeps. Needs no engine: an end that leaves the engine as it is
  // still takes it away.
  void RemovePartFile();

  // The download as it is now, for the download handler.
  CefRefPtr<CefDownloadItem> Snapshot() const;
  // Its name as the server sent it, made a plain file name.
  QString SuggestedName() const;

 private:
  // Moves the phase if the table has the move, running the move's exit and
  // entry actions; a move the table lacks changes nothing.
  bool MoveTo(DownloadPhase next);
  DownloadReport CurrentReport() const;
  void PauseWhileAsking();
  void OnUserAnswer(const QString& chosen);
  void OnStateChanged();
  // kSaved once the engine has finished it whole (the part file put in the
  // chosen place), else kFailed.
  void FinishOnceWhole();
  void OnMoved(const QString& error);
  // The process ends during the move: it finishes, or the part file is kept.
  bool SaveAtEnd();
  // Renames the whole part file to the chosen name (or a free one) in its
  // own folder; the path it has now, or empty.
  QString KeepPartFile();
  void ScheduleReport();
  // OnDownloadUpdated, when anything the item shows has changed.
  void ReportChange();
  // A download that ended unfinished reports the progress it had reached.
  void KeepReportedProgress(DownloadReport& report) const;

  const CefRefPtr<Browser> browser_;
  QWebEngineDownloadRequest* const request_;  // the parent
  SpeedMeter speed_;
  QElapsedTimer clock_;
  std::optional<DownloadReport> last_reported_;
  bool report_scheduled_ = false;
  // The engine went on with the download in a new request: this one never
  // finishes.
  bool resumed_elsewhere_ = false;
  DownloadPhase phase_ = DownloadPhase::kDownloading;
  const std::shared_ptr<ReservedPaths> reserved_;
  // A download into a part file while the user chooses its place.
  QString part_path_;
  QPointer<QDialog> save_dialog_;
  // Where the file ends: the path it was saved to, or the user's choice.
  QString target_path_;
  // While kMoving: the move, and its part in the process's end.
  std::shared_ptr<FileMove> move_;
  std::unique_ptr<korvo::win::EndParticipant> end_participant_;
  // The largest size the server announced: the engine sets the total to what
  // arrived when it finishes.
  qint64 announced_total_ = -1;
};

}  // namespace korvo::cef
