// The answer a download handler gives in OnBeforeDownload.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "cef/cef_download_handler.h"

namespace korvo::cef {

// The engine needs the answer inside its own signal, so only a Continue made
// before Finish counts. Main thread only.
class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  // The dialog is shown over dialog_parent's window and proposes
  // default_path when the handler gives no path.
  BeforeDownloadCallback(QWidget* dialog_parent, QString default_path);

  // CefBeforeDownloadCallback methods:
  void Continue(const CefString& download_path, bool show_dialog) override;

  // Closes the answer: the path to save to, or nothing to cancel.
  std::optional<QString> Finish();

 private:
  const QPointer<QWidget> dialog_parent_;
  const QString default_path_;
  bool answered_ = false;
  bool finished_ = false;
  std::optional<QString> chosen_path_;

  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

}  // namespace korvo::cef
