#include "qt/downloads.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <optional>
#include <utility>

#include "cef/cef_download_handler.h"
#include "qt/browser.h"
#include "qt/download_file_name.h"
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

// Shows the current save dialog (by default the desktop's file dialog).
QString RunSaveDialog(QWidget* parent, const QString& proposed_path) {
  if (CurrentSaveDialog()) return CurrentSaveDialog()(parent, proposed_path);
  return QFileDialog::getSaveFileName(parent, QString(), proposed_path);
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

// The answer a download handler gives in OnBeforeDownload. The engine needs
// the answer inside its own signal, so only a Continue made before Finish
// counts.
class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  // The dialog is shown over dialog_parent's window and proposes
  // default_path when the handler gives no path.
  BeforeDownloadCallback(QWidget* dialog_parent, QString default_path)
      : dialog_parent_(dialog_parent), default_path_(std::move(default_path)) {}

  // CefBeforeDownloadCallback methods:
  void Continue(const CefString& download_path, bool show_dialog) override {
    REQUIRE_UI_THREAD();
    if (answered_ || finished_) return;
    answered_ = true;
    QString path = ToQString(download_path);
    if (path.isEmpty())
      path = default_path_;
    else if (QFileInfo(path).isRelative())
      path = QFileInfo(default_path_).dir().filePath(path);
    if (show_dialog) path = RunSaveDialog(dialog_parent_, path);
    // An empty answer is a cancelled dialog.
    if (!path.isEmpty()) chosen_path_ = path;
  }

  // Closes the answer: the path to save to, or nothing to cancel.
  std::optional<QString> Finish() {
    finished_ = true;
    return chosen_path_;
  }

 private:
  const QPointer<QWidget> dialog_parent_;
  const QString default_path_;
  bool answered_ = false;
  bool finished_ = false;
  std::optional<QString> chosen_path_;

  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

// Follows one download and reports its changes to the download handler. A
// child of the download request; holds the browser that started it.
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
            &DownloadTracker::ScheduleReport);
  }

  // The download as it is now; reading it changes nothing.
  DownloadState CurrentState() const {
    const QWebEngineDownloadRequest::DownloadState state = request_->state();
    DownloadState item;
    item.in_progress = state == QWebEngineDownloadRequest::DownloadInProgress;
    item.complete = state == QWebEngineDownloadRequest::DownloadCompleted;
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
    item.speed = item.in_progress ? speed_.BytesPerSecond() : 0;
    if (state != QWebEngineDownloadRequest::DownloadRequested)
      item.full_path = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
    item.url = request_->url().toString();
    item.suggested_name = SafeDownloadFileName(request_->suggestedFileName());
    return item;
  }

 private:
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
};

}  // namespace

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), profile_(profile) {
  connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::OnDownloadRequested);
}

void Downloads::OnDownloadRequested(QWebEngineDownloadRequest* request) {
  REQUIRE_UI_THREAD();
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
  CefRefPtr<BeforeDownloadCallback> callback =
      new BeforeDownloadCallback(browser->view(), default_path);
  handler->OnBeforeDownload(browser.get(), new DownloadItem(state),
                            FromQString(state.suggested_name), callback.get());
  const std::optional<QString> path = callback->Finish();
  if (!path) {
    request->cancel();
    return;
  }
  const QFileInfo target(*path);
  request->setDownloadDirectory(target.absolutePath());
  request->setDownloadFileName(target.fileName());
  request->accept();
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
