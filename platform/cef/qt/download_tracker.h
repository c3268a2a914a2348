// Follows one download and reports its changes to the download handler.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <optional>

#include "cef/qt/browser.h"
#include "cef/qt/download_item.h"
#include "cef/qt/speed_meter.h"

class QWebEngineDownloadRequest;

namespace korvo::cef {

// A child of the download request; holds the browser that started it.
class DownloadTracker : public QObject {
 public:
  DownloadTracker(CefRefPtr<Browser> browser, QWebEngineDownloadRequest* request);

  // The download as it is now.
  CefRefPtr<CefDownloadItem> Snapshot() const;

 private:
  DownloadState CurrentState() const;
  void ScheduleReport();
  // OnDownloadUpdated, when anything the item shows has changed.
  void ReportChange();

  const CefRefPtr<Browser> browser_;
  QWebEngineDownloadRequest* const request_;  // the parent
  SpeedMeter speed_;
  QElapsedTimer clock_;
  std::optional<DownloadState> last_reported_;
  bool report_scheduled_ = false;
};

}  // namespace korvo::cef
