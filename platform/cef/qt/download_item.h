// A download's state at the moment of a callback.
#pragma once

#include <QString>

#include "cef/cef_download_item.h"

namespace korvo::cef {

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

// Immutable snapshot; shared freely.
class DownloadItem : public CefDownloadItem {
 public:
  explicit DownloadItem(DownloadState state);

  // CefDownloadItem methods:
  bool IsValid() override;
  bool IsInProgress() override;
  bool IsComplete() override;
  bool IsCanceled() override;
  std::int64_t GetCurrentSpeed() override;
  int GetPercentComplete() override;
  std::int64_t GetTotalBytes() override;
  std::int64_t GetReceivedBytes() override;
  CefString GetFullPath() override;
  CefString GetURL() override;
  CefString GetSuggestedFileName() override;

 private:
  const DownloadState state_;

  IMPLEMENT_REFCOUNTING(DownloadItem);
};

}  // namespace korvo::cef
