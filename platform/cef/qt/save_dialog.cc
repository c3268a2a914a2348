#include "cef/qt/save_dialog.h"

#include <QFileDialog>

namespace korvo::cef {
namespace {

SaveDialog& CurrentDialog() {
  static SaveDialog dialog;
  return dialog;
}

}  // namespace

QString RunSaveDialog(QWidget* parent, const QString& proposed_path) {
  if (CurrentDialog()) return CurrentDialog()(parent, proposed_path);
  return QFileDialog::getSaveFileName(parent, QString(), proposed_path);
}

void SetSaveDialog(SaveDialog dialog) { CurrentDialog() = std::move(dialog); }

}  // namespace korvo::cef
