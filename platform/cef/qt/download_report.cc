/*
 * Turns a download's phase and byte counts into the snapshot its handler is given. ReportOf works
 * out the flags, sizes, percentage and speed; the tracker then adds the path, URL and name, and
 * DownloadItemOf wraps the finished report in a reference-counted item that later progress cannot
 * change.
 */
#include "qt/download_report.h"

#include <utility>

#include "qt/qt_string.h"

namespace korvo::cef {
namespace {

// Immutable snapshot; shared freely.
class DownloadItem : public CefDownloadItem {
 public:
  explicit DownloadItem(DownloadReport report) : report_(std::move(report)) {}

  // CefDownloadItem methods:
  bool IsValid() override { return true; }
  bool IsInProgress() override { return report_.in_progress; }
  bool IsComplete() override { return report_.complete; }
  bool IsCanceled() override { return report_.canceled; }
  std::int64_t GetCurrentSpeed() override { return report_.speed; }
  int GetPercentComplete() override { return report_.percent; }
  std::int64_t GetTotalBytes() override { return report_.total; }
  std::int64_t GetReceivedBytes() override { return report_.received; }
  CefString GetFullPath() override { return FromQString(report_.full_path); }
  CefString GetURL() override { return FromQString(report_.url); }
  CefString GetSuggestedFileName() override { return FromQString(report_.suggested_name); }

 private:
  const DownloadReport report_;

  IMPLEMENT_REFCOUNTING(DownloadItem);
};

}  // namespace

// The tracker skips a report equal to the last one it sent, so a field missing here could change
// without the handler hearing of it.
bool DownloadReport::operator==(const DownloadReport& other) const {
  return in_progress == other.in_progress && complete == other.complete &&
         canceled == other.canceled && speed == other.speed && percent == other.percent &&
         total == other.total && received == other.received && full_path == other.full_path &&
         url == other.url && suggested_name == other.suggested_name;
}

DownloadReport ReportOf(DownloadPhase phase, const DownloadProgress& progress) {
  DownloadReport item;
  // kAsking and kFailed both leave all three flags false.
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
  // Rounded down: 999 of 1000 bytes gives 99. A saved empty file has a total of 0, so it skips the
  // division and gets 100 below.
  if (item.total > 0)
    item.percent = int(item.received * 100 / item.total);
  else if (item.complete)
    item.percent = 100;
  // A move still counts as in progress, but nothing arrives any more, so its speed is 0.
  item.speed = phase == DownloadPhase::kDownloading ? progress.speed : 0;
  return item;
}

CefRefPtr<CefDownloadItem> DownloadItemOf(DownloadReport report) {
  return new DownloadItem(std::move(report));
}

}  // namespace korvo::cef
