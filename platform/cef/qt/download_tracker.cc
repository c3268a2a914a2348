#include "qt/download_tracker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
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

namespace korvo::cef {
namespace {

constexpr qint64 kSpeedWindowMs = 1000;
// The engine writes a download into its target's name with this added until
// the download is finished.
constexpr char kEnginePartSuffix[] = ".download";

// Immutable snapshot; shared freely.
class DownloadItem : public CefDownloadItem {
 public:
  explicit DownloadItem(DownloadState state) : state_(std::move(state)) {}

  // CefDownloadItem methods:
  bool IsValid() override { return true; }
  bool IsInProgress() override { return state_.in_progress; }
  bool IsComplete() override { return state_.complete; }
  bool IsCanceled() override { return state_.canceled; }
  std::int64_t GetCurrentSpeed() override { return state_.speed; }
  int GetPercentComplete() override { return state_.percent; }
  std::int64_t GetTotalBytes() override { return state_.total; }
  std::int64_t GetReceivedBytes() override { return state_.received; }
  CefString GetFullPath() override { return FromQString(state_.full_path); }
  CefString GetURL() override { return FromQString(state_.url); }
  CefString GetSuggestedFileName() override { return FromQString(state_.suggested_name); }

 private:
  const DownloadState state_;

  IMPLEMENT_REFCOUNTING(DownloadItem);
};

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

}  // namespace

bool DownloadState::operator==(const DownloadState& other) const {
  return in_progress == other.in_progress && complete == other.complete &&
         canceled == other.canceled && speed == other.speed && percent == other.percent &&
         total == other.total && received == other.received && full_path == other.full_path &&
         url == other.url && suggested_name == other.suggested_name;
}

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
}

void DownloadTracker::AskWhereToSave(const QString& wanted_path) {
  phase_ = DownloadPhase::kAsking;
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
  Fail();
  ScheduleReport();
}

CefRefPtr<CefDownloadItem> DownloadTracker::Snapshot() const {
  return new DownloadItem(CurrentState());
}

QString DownloadTracker::SuggestedName() const {
  return SafeDownloadFileName(request_->suggestedFileName());
}

DownloadState DownloadTracker::CurrentState() const {
  const bool running = request_->state() == QWebEngineDownloadRequest::DownloadInProgress;
  DownloadState item =
      ReportOf(phase_, {request_->receivedBytes(), qMax(request_->totalBytes(), announced_total_),
                        running ? speed_.BytesPerSecond() : 0});
  if (!chosen_path_.isEmpty())
    item.full_path = chosen_path_;
  else if (part_path_.isEmpty() &&
           request_->state() != QWebEngineDownloadRequest::DownloadRequested)
    item.full_path = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
  item.url = request_->url().toString();
  item.suggested_name = SuggestedName();
  return item;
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
  if (chosen.isEmpty()) {
    End(DownloadPhase::kCancelled);
    request_->cancel();
  } else {
    phase_ = DownloadPhase::kDownloading;
    // The dialog asked before replacing a file that is there, but not about
    // the place another download under way will end at.
    chosen_path_ = reserved_->FreeLike(chosen, this, true);
    reserved_->Reserve(chosen_path_, this);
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
      Fail();
      request_->cancel();
      break;
    case QWebEngineDownloadRequest::DownloadCancelled:
      if (phase_ == DownloadPhase::kDownloading || phase_ == DownloadPhase::kAsking)
        End(DownloadPhase::kCancelled);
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
    if (part_path_.isEmpty())
      QFile::remove(QDir(request_->downloadDirectory()).filePath(request_->downloadFileName()));
    Fail();
    return;
  }
  if (part_path_.isEmpty()) {
    End(DownloadPhase::kSaved);
    return;
  }
  // The chosen file replaces whatever was there (the save dialog asked), in
  // one step, so that a failure leaves the old file as it was.
  phase_ = DownloadPhase::kMoving;
  MoveFile(part_path_, chosen_path_, this, [this](const QString& error) { OnMoved(error); });
}

void DownloadTracker::OnMoved(const QString& error) {
  REQUIRE_UI_THREAD();
  if (phase_ != DownloadPhase::kMoving) return;
  if (error.isEmpty()) {
    End(DownloadPhase::kSaved);
  } else {
    // The part file is the only whole copy: it stays, as a file of its own
    // in its folder, and the user hears where.
    const QString kept = reserved_->FreeLike(
        QFileInfo(part_path_).dir().filePath(QFileInfo(chosen_path_).fileName()), this, false);
    if (QDir().rename(part_path_, kept)) {
      part_path_.clear();
      TellFileKept(browser_->view(), chosen_path_, error, kept);
    }
    Fail();
  }
  ScheduleReport();
}

void DownloadTracker::Fail() { End(DownloadPhase::kFailed); }

void DownloadTracker::End(DownloadPhase phase) {
  phase_ = phase;
  RemovePartFile();
  reserved_->Release(this);
}

void DownloadTracker::RemovePartFile() {
  if (part_path_.isEmpty() || phase_ == DownloadPhase::kSaved) return;
  // A move under way leaves its copy beside the chosen file.
  if (phase_ == DownloadPhase::kMoving) QFile::remove(CopyPathFor(chosen_path_));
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
  speed_.Add(clock_.elapsed(), request_->receivedBytes());
  if (phase_ == DownloadPhase::kAsking) return;
  DownloadState state = CurrentState();
  // Started, but nothing known yet: the first report comes with the first
  // data, and with the size when the server sent one.
  if (state.in_progress && state.received == 0 && state.total < 0) return;
  if (!state.complete && state.total > 0 && state.received >= state.total) {
    // Every byte arrived, but the file is whole only once it is finished on
    // disk: the page hears 100 % with the completion.
    if (state.in_progress) return;
    KeepReportedProgress(state);
  } else if (!state.complete && last_reported_ && state.received < last_reported_->received) {
    // The engine's counts of a download that stopped may drop to nothing; it
    // did not start over.
    KeepReportedProgress(state);
  }
  if (!(last_reported_ == state)) {
    last_reported_ = state;
    if (CefRefPtr<CefDownloadHandler> handler = browser_->DownloadHandler())
      handler->OnDownloadUpdated(browser_.get(), new DownloadItem(state),
                                 new DownloadItemCallback(request_));
  }
  // Over and told: the engine's request goes, and this tracker with it, so
  // that a long run does not keep every download it ever made.
  const bool over = phase_ == DownloadPhase::kSaved || phase_ == DownloadPhase::kFailed ||
                    phase_ == DownloadPhase::kCancelled;
  if (over && (request_->isFinished() || resumed_elsewhere_)) request_->deleteLater();
}

void DownloadTracker::KeepReportedProgress(DownloadState& state) const {
  state.received = last_reported_ ? last_reported_->received : 0;
  state.percent = last_reported_ ? last_reported_->percent : 0;
}

DownloadState ReportOf(DownloadPhase phase, const DownloadProgress& progress) {
  DownloadState item;
  item.in_progress = phase == DownloadPhase::kDownloading || phase == DownloadPhase::kMoving;
  item.complete = phase == DownloadPhase::kSaved;
  item.canceled = phase == DownloadPhase::kCancelled;
  item.received = progress.received;
  // While it runs, the engine gives 0 (or -1) for a size it does not know; a
  // saved download has received all there was, known or not.
  if (progress.total > 0)
    item.total = progress.total;
  else if (item.complete)
    item.total = item.received;
  if (item.total > 0)
    item.percent = int(item.received * 100 / item.total);
  else if (item.complete)
    item.percent = 100;
  item.speed = phase == DownloadPhase::kDownloading ? progress.speed : 0;
  return item;
}

void SpeedMeter::Add(qint64 time_ms, qint64 received_bytes) {
  samples_.push_back({time_ms, received_bytes});
  while (samples_.size() > 2 && samples_[1].time_ms <= time_ms - kSpeedWindowMs)
    samples_.pop_front();
}

qint64 SpeedMeter::BytesPerSecond() const {
  if (samples_.size() < 2) return 0;
  const qint64 elapsed = samples_.back().time_ms - samples_.front().time_ms;
  if (elapsed <= 0) return 0;
  return (samples_.back().bytes - samples_.front().bytes) * 1000 / elapsed;
}

}  // namespace korvo::cef
