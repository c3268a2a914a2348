// What the download handler is told of a download: a snapshot that follows
// from the download's phase and the engine's progress.
#pragma once

#include <QString>
#include <QtGlobal>

#include "cef/cef_base.h"
#include "cef/cef_download_item.h"
#include "qt/download_phase.h"

namespace korvo::cef {

// What the engine says of a download's bytes.
struct DownloadProgress {
  qint64 received = 0;
  qint64 total = -1;  // as the server announced it; 0 or -1 while unknown
  qint64 speed = 0;   // bytes per second
};

// A download as the handler sees it at the moment of a callback.
struct DownloadReport {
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

  bool operator==(const DownloadReport& other) const;
};

// The report in that phase (without its paths and names).
DownloadReport ReportOf(DownloadPhase phase, const DownloadProgress& progress);

// The report as the item the handler is given; immutable.
CefRefPtr<CefDownloadItem> DownloadItemOf(DownloadReport report);

}  // namespace korvo::cef
