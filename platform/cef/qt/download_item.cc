/*
 * Answers a client's questions about a download from a copy of its state taken at construction, so
 * the values stay the same however the download goes on.
 */
#include "cef/qt/download_item.h"

#include <utility>

#include "cef/qt/qt_string.h"

namespace korvo::cef {

// Compares every field, so a difference in speed alone makes two states unequal. A field added to
// DownloadState has to be added here too, or its changes go unnoticed.
bool DownloadState::operator==(const DownloadState& other) const {
  return in_progress == other.in_progress && complete == other.complete &&
         canceled == other.canceled && speed == other.speed && percent == other.percent &&
         total == other.total && received == other.received && full_path == other.full_path &&
         url == other.url && suggested_name == other.suggested_name;
}

DownloadItem::DownloadItem(DownloadState state) : state_(std::move(state)) {}

// The item owns its state and needs no live download behind it, so it never becomes invalid.
bool DownloadItem::IsValid() { return true; }
bool DownloadItem::IsInProgress() { return state_.in_progress; }
bool DownloadItem::IsComplete() { return state_.complete; }
bool DownloadItem::IsCanceled() { return state_.canceled; }
std::int64_t DownloadItem::GetCurrentSpeed() { return state_.speed; }
int DownloadItem::GetPercentComplete() { return state_.percent; }
std::int64_t DownloadItem::GetTotalBytes() { return state_.total; }
std::int64_t DownloadItem::GetReceivedBytes() { return state_.received; }
CefString DownloadItem::GetFullPath() { return FromQString(state_.full_path); }
CefString DownloadItem::GetURL() { return FromQString(state_.url); }
CefString DownloadItem::GetSuggestedFileName() { return FromQString(state_.suggested_name); }

}  // namespace korvo::cef
