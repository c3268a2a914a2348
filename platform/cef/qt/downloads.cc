#include "qt/downloads.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <optional>
#include <utility>

#include "cef/cef_download_handler.h"
#include "qt/browser.h"
#include "qt/download_tracker.h"
#include "qt/page.h"
#include "qt/qt_string.h"
#include "qt/reserved_paths.h"
#include "qt/thread_check.h"
#include "win/process_end.h"
#include "win/shellapi.h"

namespace korvo::cef {
namespace {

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

}  // namespace

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent), reserved_(std::make_shared<ReservedPaths>()) {
  connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::OnDownloadRequested);
}

void Downloads::CancelUnfinished() {
  for (const QPointer<DownloadTracker>& tracker : trackers_) {
    auto* request = tracker ? static_cast<QWebEngineDownloadRequest*>(tracker->parent()) : nullptr;
    if (request && !request->isFinished()) request->cancel();
  }
  trackers_.clear();
}

void Downloads::RemovePartFiles() {
  for (const QPointer<DownloadTracker>& tracker : trackers_) {
    if (tracker) tracker->RemovePartFile();
  }
}

void Downloads::CancelAskingFor(const Browser* browser) {
  for (const QPointer<DownloadTracker>& tracker : trackers_) {
    if (tracker && tracker->browser() == browser) tracker->CancelAsking();
  }
}

void Downloads::OnDownloadRequested(QWebEngineDownloadRequest* request) {
  REQUIRE_UI_THREAD();
  // Nothing new starts on the way out.
  if (!korvo::win::EndAdmits()) {
    request->cancel();
    return;
  }
  // The engine resumes an interrupted download by itself as a new request:
  // the user chose no place for it, so it is not resumed, and the request
  // goes, which the engine does not do for one cancelled in this signal.
  if (const auto known = trackers_.find(request->id()); known != trackers_.end()) {
    request->cancel();
    request->deleteLater();
    if (*known) (*known)->EndResumed();
    return;
  }
  // Every page of the engine's profile is one of its browsers' pages.
  const auto* page = dynamic_cast<const Page*>(request->page());
  CefRefPtr<Browser> browser = page ? page->browser() : nullptr;
  CefRefPtr<CefDownloadHandler> handler = browser ? browser->DownloadHandler() : nullptr;
  // Nobody to ask where it goes: nothing is saved.
  if (!handler) {
    request->cancel();
    return;
  }
  auto* tracker = new DownloadTracker(browser, request, reserved_);
  const quint32 id = request->id();
  trackers_.insert(id, tracker);
  // A finished download leaves nothing behind here.
  connect(tracker, &QObject::destroyed, this, [this, id] { trackers_.remove(id); });
  // The engine's own target is the server's name joined to the profile's
  // folder, "../" and all: the handler and the dialog get the safe name in
  // that folder instead.
  const QString suggested_name = tracker->SuggestedName();
  const QString default_path =
      QDir(QString::fromStdWString(GetDownloadsFolderPath())).filePath(suggested_name);
  CefRefPtr<BeforeDownloadCallback> callback = new BeforeDownloadCallback(default_path);
  handler->OnBeforeDownload(browser.get(), tracker->Snapshot(), FromQString(suggested_name),
                            callback.get());
  const std::optional<DownloadTarget> target = callback->Finish();
  if (!target) {
    request->cancel();
  } else if (target->ask_user) {
    tracker->AskWhereToSave(target->path);
  } else {
    tracker->SaveTo(target->path);
  }
}

}  // namespace korvo::cef
