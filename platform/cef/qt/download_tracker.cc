#include "qt/download_tracker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <cstdio>
#include <utility>

#include "cef/cef_download_handler.h"
#include "qt/browser.h"
#include "qt/download_file_name.h"
#include "qt/file_move.h"
#include "qt/owned_dialog.h"
#include "qt/qt_string.h"
#include "qt/reserved_paths.h"
#include "qt/save_dialog.h"
#include "qt/thread_check.h"
#include "win/process_end.h"

namespace korvo::cef {
namespace {

// The engine writes a download into its target's name with this added until
// the download is finished.
constexpr char kEnginePartSuffix[] = ".download";
// As the process ends, a move that will be over within this time is let
// finish; a longer one (a large file to a slow stick) is stopped.
constexpr qint64 kFinishMoveAtEndMs = 5000;
// How long the end lets a move go on whose rest it cannot time (a rename
// flushing the file, a copy just begun).
constexpr qint64 kUntimedMoveAtEndMs = 1000;

// Lets a download handler cancel a running download; does nothing once the
// engine has dropped the download.
class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallback(QWebEngineDownloadRequest* request) : request_(request) {}

  // CefDownloadItemCallback methods:
  void Cancel() override {
    REQUIRE_UI_THREAD();
    if (request_) request_->cancel();
  }

 private:
  const QPointer<QWebEngineDownloadRequest> request_;

  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

// A file of its own beside the proposed path, for a download that starts
// while the user chooses where it goes: hidden, and never the name of a
// file already there.
QString PartFilePath(const QString& proposed_path) {
  const QFileInfo proposed(proposed_path);
  QDir().mkpath(proposed.absolutePath());
  for (int attempt = 0;; ++attempt) {
    const QString name = QStringLiteral(".%1%2.part")
                             .arg(proposed.fileName(), attempt ? QString::number(attempt) : "");
    const QString path = proposed.dir().filePath(name);
    if (!QFileInfo::exists(path) && !QFileInfo::exists(path + kEnginePartSuffix)) return path;
  }
}

// Tells the user, over the download's window, that the file is not where
// they chose and where it is instead. The app speaks Chinese (zh-CN).
void TellFileKept(QWidget* view, const QString& chosen, const QString& error, const QString& kept) {
  auto* box = new QMessageBox(
      QMessageBox::Warning, QString(),
      QStringLiteral("无法将文件保存到“%1”：%2。\n文件已完整保留在“%3”。").arg(chosen, error, kept),
      QMessageBox::Ok, view ? view->window() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setTextFormat(Qt::PlainText);
  ShowOwnedDialog(box);
}

// How long the end lets a move go on before it stops it.
qint64 MoveWaitAtEnd(qint64 remaining_ms) {
  if (remaining_ms < 0) return kUntimedMoveAtEndMs;
  // Half as long again covers a device that slows down.
  return remaining_ms <= kFinishMoveAtEndMs ? remaining_ms * 3 / 2 : 0;
}

}  // namespace

DownloadTracker::DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request,
                                 std::shared_ptr<ReservedPaths> reserved)
    : QObject(request),
      browser_(browser),
      request_(request),
      reserved_(std::move(reserved)),
      announced_total_(request->totalBytes()) {
  clock_.start();
  // One engine update changes several values, each with its own signal: they
  // are reported together once the update is over.
  connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this,
          &DownloadTracker::ScheduleReport);
  connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, [this] {
    announced_total_ = qMax(announced_total_, request_->totalBytes());
    ScheduleReport();
  });
  connect(request, &QWebEngineDownloadRequest::stateChanged, this,
          &DownloadTracker::OnStateChanged);
}

DownloadTracker::~DownloadTracker() {
  RemovePartFile();
  reserved_->Release(this);
}

void DownloadTracker::SaveTo(const QString& path) {
  const QFileInfo target(path);
  request_->setDownloadDirectory(target.absolutePath());
  request_->setDownloadFileName(target.fileName());
  request_->accept();
  if (part_path_.isEmpty())
    target_path_ = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
}

void DownloadTracker::AskWhereToSave(const QString& wanted_path) {
  MoveTo(DownloadPhase::kAsking);
  // Not a name another download will end at.
  const QString proposed_path = reserved_->FreeLike(wanted_path, this, true);
  reserved_->Reserve(proposed_path, this);
  part_path_ = PartFilePath(proposed_path);
  SaveTo(part_path_);
  PauseWhileAsking();
  save_dialog_ = AskSavePath(browser_->view(), proposed_path, this,
                             [this](const QString& chosen) { OnUserAnswer(chosen); });
}

void DownloadTracker::CancelAsking() {
  if (phase_ != DownloadPhase::kAsking) return;
  if (save_dialog_)
    save_dialog_->reject();
  else
    OnUserAnswer(QString());
}

void DownloadTracker::EndResumed() {
  REQUIRE_UI_THREAD();
  resumed_elsewhere_ = true;
  MoveTo(DownloadPhase::kFailed);
  ScheduleReport();
}

CefRefPtr<CefDownloadItem> DownloadTracker::Snapshot() const {
  return DownloadItemOf(CurrentReport());
}

QString DownloadTracker::SuggestedName() const {
  return SafeDownloadFileName(request_->suggestedFileName());
}

bool DownloadTracker::MoveTo(DownloadPhase next) {
  const DownloadPhase previous = phase_;
  if (!DownloadPhaseMoveAllowed(previous, next)) return false;
  phase_ = next;
  // The answer left to give is no longer asked for; a dialog answered later
  // finds the download past kAsking.
  if (previous == DownloadPhase::kAsking && save_dialog_) save_dialog_->reject();
  if (previous == DownloadPhase::kMoving) {
    end_participant_.reset();
    move_.reset();
  }
  if (next == DownloadPhase::kMoving) {
    // The chosen file replaces whatever was there (the save dialog asked), in
    // one step, so that a failure leaves the old file as it was.
    move_ = FileMove::Start(part_path_, target_path_, this,
                            [this](const QString& error) { OnMoved(error); });
    end_participant_ = std::make_unique<korvo::win::EndParticipant>([this] { return SaveAtEnd(); });
  }
  if (DownloadOver(next)) {
    RemovePartFile();
    reserved_->Release(this);
  }
  return true;
}

DownloadReport DownloadTracker::CurrentReport() const {
  const bool running = request_->state() == QWebEngineDownloadRequest::DownloadInProgress;
  DownloadReport report =
      ReportOf(phase_, {request_->receivedBytes(), qMax(request_->totalBytes(), announced_total_),
                        running ? speed_.BytesPerSecond() : 0});
  report.full_path = target_path_;
  report.url = request_->url().toString();
  report.suggested_name = SuggestedName();
  return report;
}

void DownloadTracker::PauseWhileAsking() {
  if (phase_ == DownloadPhase::kAsking &&
      request_->state() == QWebEngineDownloadRequest::DownloadInProgress && !request_->isPaused())
    request_->pause();
}

void DownloadTracker::OnUserAnswer(const QString& chosen) {
  REQUIRE_UI_THREAD();
  // The first answer counts: the dialog may go after the download was
  // cancelled.
  if (phase_ != DownloadPhase::kAsking) return;
  // Answered: nothing is left to close.
  save_dialog_.clear();
  if (chosen.isEmpty()) {
    MoveTo(DownloadPhase::kCancelled);
    request_->cancel();
  } else {
    // The dialog asked before replacing a file that is there, but not about
    // the place another download under way will end at.
    target_path_ = reserved_->FreeLike(chosen, this, true);
    reserved_->Reserve(target_path_, this);
    MoveTo(DownloadPhase::kDownloading);
    if (request_->isPaused()) request_->resume();
    FinishOnceWhole();
  }
  ScheduleReport();
}

void DownloadTracker::OnStateChanged() {
  REQUIRE_UI_THREAD();
  switch (request_->state()) {
    case QWebEngineDownloadRequest::DownloadInterrupted:
      // The engine would resume it later by itself, asking anew where it
      // goes; an interrupted download ends here instead, its part file with
      // it.
      MoveTo(DownloadPhase::kFailed);
      request_->cancel();
      break;
    case QWebEngineDownloadRequest::DownloadCancelled:
      if (phase_ == DownloadPhase::kDownloading || phase_ == DownloadPhase::kAsking)
        MoveTo(DownloadPhase::kCancelled);
      break;
    case QWebEngineDownloadRequest::DownloadCompleted:
      FinishOnceWhole();
      break;
    default:
      PauseWhileAsking();
      break;
  }
  ScheduleReport();
}

void DownloadTracker::FinishOnceWhole() {
  if (phase_ != DownloadPhase::kDownloading ||
      request_->state() != QWebEngineDownloadRequest::DownloadCompleted)
    return;
  // A server that closes the connection early without a validator to resume
  // from has the engine call the download finished, short as it is (and set
  // its total to what arrived): it failed, and the short file goes.
  if (request_->receivedBytes() < announced_total_) {
    if (part_path_.isEmpty()) QFile::remove(target_path_);
    MoveTo(DownloadPhase::kFailed);
    return;
  }
  MoveTo(part_path_.isEmpty() ? DownloadPhase::kSaved : DownloadPhase::kMoving);
}

void DownloadTracker::OnMoved(const QString& error) {
  REQUIRE_UI_THREAD();
  // Once the end has begun, the move is the end's to settle.
  if (phase_ != DownloadPhase::kMoving || !korvo::win::EndAdmits()) return;
  if (error.isEmpty()) {
    MoveTo(DownloadPhase::kSaved);
  } else {
    // The part file is the only whole copy: it stays, as a file of its own
    // in its folder, and the user hears where.
    if (const QString kept = KeepPartFile(); !kept.isEmpty())
      TellFileKept(browser_->view(), target_path_, error, kept);
    MoveTo(DownloadPhase::kFailed);
  }
  ScheduleReport();
}

bool DownloadTracker::SaveAtEnd() {
  REQUIRE_UI_THREAD();
  const qint64 wait_ms = MoveWaitAtEnd(move_->RemainingMs());
  korvo::win::ExtendProcessEndLimit(unsigned((wait_ms + 999) / 1000) +
                                    korvo::win::kProcessEndLimitSeconds);
  if (move_->FinishWithin(wait_ms) == FileMove::Outcome::kMoved) {
    // The moving thread may not have come to it.
    QFile::remove(part_path_);
    MoveTo(DownloadPhase::kSaved);
  } else {
    const QString kept = KeepPartFile();
    if (!kept.isEmpty())
      std::fprintf(stderr,
                   "korvo: \"%s\" was still being written when the program ended; the "
                   "whole file is kept as \"%s\"\n",
                   qPrintable(target_path_), qPrintable(kept));
    MoveTo(DownloadPhase::kFailed);
  }
  return true;
}

QString DownloadTracker::KeepPartFile() {
  const QString kept = reserved_->FreeLike(
      QFileInfo(part_path_).dir().filePath(QFileInfo(target_path_).fileName()), this, false);
  if (!QDir().rename(part_path_, kept)) return QString();
  part_path_.clear();
  return kept;
}

void DownloadTracker::RemovePartFile() {
  // A move under way holds the only whole copy; the process's end settles it.
  if (part_path_.isEmpty() || phase_ == DownloadPhase::kSaved || phase_ == DownloadPhase::kMoving)
    return;
  QFile::remove(part_path_);
  QFile::remove(part_path_ + kEnginePartSuffix);
}

void DownloadTracker::ScheduleReport() {
  REQUIRE_UI_THREAD();
  if (report_scheduled_) return;
  report_scheduled_ = true;
  QTimer::singleShot(0, this, &DownloadTracker::ReportChange);
}

void DownloadTracker::ReportChange() {
  REQUIRE_UI_THREAD();
  report_scheduled_ = false;
  if (!korvo::win::EndAdmits()) return;
  speed_.Add(clock_.elapsed(), request_->receivedBytes());
  if (phase_ == DownloadPhase::kAsking) return;
  DownloadReport report = CurrentReport();
  // Started, but nothing known yet: the first report comes with the first
  // data, and with the size when the server sent one.
  if (report.in_progress && report.received == 0 && report.total < 0) return;
  if (!report.complete && report.total > 0 && report.received >= report.total) {
    // Every byte arrived, but the file is whole only once it is finished on
    // disk: the page hears 100 % with the completion.
    if (report.in_progress) return;
    KeepReportedProgress(report);
  } else if (!report.complete && last_reported_ && report.received < last_reported_->received) {
    // The engine's counts of a download that stopped may drop to nothing; it
    // did not start over.
    KeepReportedProgress(report);
  }
  if (!(last_reported_ == report)) {
    last_reported_ = report;
    if (CefRefPtr<CefDownloadHandler> handler = browser_->DownloadHandler())
      handler->OnDownloadUpdated(browser_.get(), DownloadItemOf(report),
                                 new DownloadItemCallback(request_));
  }
  // Over and told: the engine's request goes, and this tracker with it, so
  // that a long run does not keep every download it ever made.
  if (DownloadOver(phase_) && (request_->isFinished() || resumed_elsewhere_))
    request_->deleteLater();
}

void DownloadTracker::KeepReportedProgress(DownloadReport& report) const {
  report.received = last_reported_ ? last_reported_->received : 0;
  report.percent = last_reported_ ? last_reported_->percent : 0;
}

}  // namespace korvo::cef
