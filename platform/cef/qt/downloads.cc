#include "qt/downloads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <functional>
#include <optional>
#include <utility>

#include "cef/cef_download_handler.h"
#include "qt/browser.h"
#include "qt/download_file_name.h"
#include "qt/owned_dialog.h"
#include "qt/page.h"
#include "qt/qt_string.h"
#include "qt/thread_check.h"

namespace korvo::cef {
namespace {

constexpr qint64 kSpeedWindowMs = 1000;

SaveDialog& CurrentSaveDialog() {
  static SaveDialog dialog;
  return dialog;
}

// Asks where a download goes: the current save dialog (by default the
// desktop's file dialog, which runs in the event loop, so pages go on while
// it is open). answer gets the path, or an empty text when the user
// cancelled; it is not called when the context goes first.
void AskSavePath(QWidget* parent, const QString& proposed_path, QObject* context,
                 std::function<void(const QString&)> answer) {
  if (const SaveDialog test_dialog = CurrentSaveDialog()) {
    QTimer::singleShot(0, context, [=] { answer(test_dialog(parent, proposed_path)); });
    return;
  }
  auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(proposed_path);
  QObject::connect(dialog, &QFileDialog::finished, context, [dialog, answer](int result) {
    answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
  });
  // Deleted with the download, if that goes first.
  QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
  ShowOwnedDialog(dialog, [dialog] { dialog->reject(); });
}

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
    if (!QFileInfo::exists(path) && !QFileInfo::exists(path + ".download")) return path;
  }
}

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

  bool operator==(const DownloadState& other) const {
    return in_progress == other.in_progress && complete == other.complete &&
           canceled == other.canceled && speed == other.speed && percent == other.percent &&
           total == other.total && received == other.received && full_path == other.full_path &&
           url == other.url && suggested_name == other.suggested_name;
  }
};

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

// Where a download goes, as its handler answered OnBeforeDownload.
struct DownloadTarget {
  QString path;
  bool ask_user = false;  // the path is only proposed in a save dialog
};

// The answer a download handler gives in OnBeforeDownload. The engine needs
// the answer inside its own signal, so only a Continue made before Finish
// counts.
class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  // A Continue without a path proposes default_path.
  explicit BeforeDownloadCallback(QString default_path) : default_path_(std::move(default_path)) {}

  // CefBeforeDownloadCallback methods:
  void Continue(const CefString& download_path, bool show_dialog) override {
    REQUIRE_UI_THREAD();
    if (target_ || finished_) return;
    QString path = ToQString(download_path);
    if (path.isEmpty())
      path = default_path_;
    else if (QFileInfo(path).isRelative())
      path = QFileInfo(default_path_).dir().filePath(path);
    target_ = DownloadTarget{path, show_dialog};
  }

  // Closes the answer: where the download goes, or nothing to cancel it.
  std::optional<DownloadTarget> Finish() {
    finished_ = true;
    return target_;
  }

 private:
  const QString default_path_;
  bool finished_ = false;
  std::optional<DownloadTarget> target_;

  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

// Follows one download and reports its changes to the download handler. A
// child of the download request; holds the browser that started it.
//
// A download whose place the user chooses starts at once into a part file
// and waits, paused, for the answer: the engine wants its path inside its own
// signal, and the save dialog must not stop the pages meanwhile. Nothing is
// reported until the user has chosen; the part file becomes the chosen file
// once the download is whole, or goes when the user cancels.
class DownloadTracker : public QObject {
 public:
  DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request)
      : QObject(request), browser_(browser), request_(request) {
    clock_.start();
    // One engine update changes several values, each with its own signal:
    // they are reported together once the update is over.
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &DownloadTracker::ScheduleReport);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this,
            &DownloadTracker::ScheduleReport);
    connect(request, &QWebEngineDownloadRequest::stateChanged, this,
            &DownloadTracker::OnStateChanged);
  }

  ~DownloadTracker() override {
    // Ended before it became the chosen file (the process ends, say).
    if (!part_path_.isEmpty() && !moved_) QFile::remove(part_path_);
  }

  // Saves to the path.
  void SaveTo(const QString& path) {
    const QFileInfo target(path);
    request_->setDownloadDirectory(target.absolutePath());
    request_->setDownloadFileName(target.fileName());
    request_->accept();
  }

  // Starts into a part file beside the proposed path and asks the user where
  // the download goes.
  void AskWhereToSave(const QString& proposed_path) {
    awaiting_answer_ = true;
    part_path_ = PartFilePath(proposed_path);
    SaveTo(part_path_);
    PauseWhileAsking();
    AskSavePath(browser_->view(), proposed_path, this,
                [this](const QString& chosen) { OnUserAnswer(chosen); });
  }

  // The download as it is now; reading it changes nothing.
  DownloadState CurrentState() const {
    const QWebEngineDownloadRequest::DownloadState state = request_->state();
    DownloadState item;
    // A download into a part file is complete once it is the chosen file.
    const bool whole = state == QWebEngineDownloadRequest::DownloadCompleted;
    item.complete = whole && (part_path_.isEmpty() || moved_);
    item.in_progress = state == QWebEngineDownloadRequest::DownloadInProgress ||
                       (whole && !item.complete);
    item.canceled = state == QWebEngineDownloadRequest::DownloadCancelled;
    item.received = request_->receivedBytes();
    // While it runs, the engine gives 0 (or -1) for a size it does not know; a
    // finished download has received all there was, known or not.
    const qint64 total = request_->totalBytes();
    if (total > 0)
      item.total = total;
    else if (item.complete)
      item.total = item.received;
    if (item.total > 0)
      item.percent = int(item.received * 100 / item.total);
    else if (item.complete)
      item.percent = 100;
    item.speed = state == QWebEngineDownloadRequest::DownloadInProgress ? speed_.BytesPerSecond() : 0;
    if (!chosen_path_.isEmpty())
      item.full_path = chosen_path_;
    else if (part_path_.isEmpty() && state != QWebEngineDownloadRequest::DownloadRequested)
      item.full_path = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
    item.url = request_->url().toString();
    item.suggested_name = SafeDownloadFileName(request_->suggestedFileName());
    return item;
  }

 private:
  void PauseWhileAsking() {
    if (awaiting_answer_ && request_->state() == QWebEngineDownloadRequest::DownloadInProgress &&
        !request_->isPaused())
      request_->pause();
  }

  void OnUserAnswer(const QString& chosen) {
    REQUIRE_UI_THREAD();
    awaiting_answer_ = false;
    if (chosen.isEmpty()) {
      request_->cancel();
      QFile::remove(part_path_);
    } else {
      chosen_path_ = chosen;
      if (request_->isPaused()) request_->resume();
      MoveToChosenPathOnceWhole();
    }
    ScheduleReport();
  }

  void OnStateChanged() {
    REQUIRE_UI_THREAD();
    PauseWhileAsking();
    MoveToChosenPathOnceWhole();
    ScheduleReport();
  }

  // The chosen file replaces whatever was there: the save dialog asked.
  void MoveToChosenPathOnceWhole() {
    if (part_path_.isEmpty() || moved_ || chosen_path_.isEmpty() ||
        request_->state() != QWebEngineDownloadRequest::DownloadCompleted)
      return;
    if (chosen_path_ != part_path_) QFile::remove(chosen_path_);
    moved_ = chosen_path_ == part_path_ || QFile::rename(part_path_, chosen_path_);
  }

  void ScheduleReport() {
    REQUIRE_UI_THREAD();
    if (report_scheduled_) return;
    report_scheduled_ = true;
    QTimer::singleShot(0, this, &DownloadTracker::ReportChange);
  }

  // OnDownloadUpdated, when anything the item shows has changed.
  void ReportChange() {
    REQUIRE_UI_THREAD();
    report_scheduled_ = false;
    speed_.Add(clock_.elapsed(), request_->receivedBytes());
    if (awaiting_answer_) return;
    const DownloadState state = CurrentState();
    // Started, but nothing known yet: the first report comes with the first
    // data, and with the size when the server sent one.
    if (state.in_progress && state.received == 0 && state.total < 0) return;
    if (last_reported_ == state) return;
    last_reported_ = state;
    if (CefRefPtr<CefDownloadHandler> handler = browser_->DownloadHandler())
      handler->OnDownloadUpdated(browser_.get(), new DownloadItem(state),
                                 new DownloadItemCallback(request_));
  }

  const CefRefPtr<Browser> browser_;
  QWebEngineDownloadRequest* const request_;  // the parent
  SpeedMeter speed_;
  QElapsedTimer clock_;
  std::optional<DownloadState> last_reported_;
  bool report_scheduled_ = false;
  // A download into a part file while the user chooses its place.
  QString part_path_;
  bool awaiting_answer_ = false;
  QString chosen_path_;
  bool moved_ = false;
};

}  // namespace

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), profile_(profile) {
  connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::OnDownloadRequested);
}

void Downloads::CancelUnfinished() {
  for (const QPointer<QWebEngineDownloadRequest>& request : requests_) {
    if (request && !request->isFinished()) request->cancel();
  }
  requests_.clear();
}

void Downloads::OnDownloadRequested(QWebEngineDownloadRequest* request) {
  REQUIRE_UI_THREAD();
  requests_.removeIf([](const QPointer<QWebEngineDownloadRequest>& known) { return !known; });
  requests_.append(request);
  // Every page of the engine's profile is one of its browsers' pages.
  const auto* page = dynamic_cast<const Page*>(request->page());
  CefRefPtr<Browser> browser = page ? page->browser() : nullptr;
  CefRefPtr<CefDownloadHandler> handler = browser ? browser->DownloadHandler() : nullptr;
  // Nobody to ask where it goes: nothing is saved.
  if (!handler) {
    request->cancel();
    return;
  }
  auto* tracker = new DownloadTracker(browser, request);
  // The engine's own target is the server's name joined to the profile's
  // folder, "../" and all: the handler and the dialog get the safe name in
  // that folder instead.
  const DownloadState state = tracker->CurrentState();
  const QString default_path = QDir(profile_->downloadPath()).filePath(state.suggested_name);
  CefRefPtr<BeforeDownloadCallback> callback = new BeforeDownloadCallback(default_path);
  handler->OnBeforeDownload(browser.get(), new DownloadItem(state),
                            FromQString(state.suggested_name), callback.get());
  const std::optional<DownloadTarget> target = callback->Finish();
  if (!target) {
    request->cancel();
  } else if (target->ask_user) {
    tracker->AskWhereToSave(target->path);
  } else {
    tracker->SaveTo(target->path);
  }
}

void SetSaveDialog(SaveDialog dialog) { CurrentSaveDialog() = std::move(dialog); }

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
