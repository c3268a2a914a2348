/*
 * Turns a handler's Continue call into a save path that Finish hands back. The first Continue
 * before Finish decides; later ones change nothing.
 */
#include "cef/qt/before_download_callback.h"

#include <QDir>
#include <QFileInfo>

#include "cef/qt/qt_string.h"
#include "cef/qt/save_dialog.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

BeforeDownloadCallback::BeforeDownloadCallback(QWidget* dialog_parent, QString default_path)
    : dialog_parent_(dialog_parent), default_path_(std::move(default_path)) {}

void BeforeDownloadCallback::Continue(const CefString& download_path, bool show_dialog) {
  REQUIRE_UI_THREAD();
  if (answered_ || finished_) return;
  // Set before the dialog runs, so a second Continue made while it is open returns early.
  answered_ = true;
  QString path = ToQString(download_path);
  // With default /tmp/a.pdf, an empty path gives /tmp/a.pdf and "b.pdf" gives /tmp/b.pdf.
  if (path.isEmpty())
    path = default_path_;
  else if (QFileInfo(path).isRelative())
    path = QFileInfo(default_path_).dir().filePath(path);
  if (show_dialog) path = RunSaveDialog(dialog_parent_, path);
  // An empty answer is a cancelled dialog.
  if (!path.isEmpty()) chosen_path_ = path;
}

std::optional<QString> BeforeDownloadCallback::Finish() {
  finished_ = true;
  return chosen_path_;
}

}  // namespace korvo::cef
