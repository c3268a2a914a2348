#include "qt/save_dialog.h"

#include <QFileDialog>
#include <QTimer>
#include <utility>

#include "qt/owned_dialog.h"

namespace korvo::cef {
namespace {

SaveDialog& CurrentSaveDialog() {
  static SaveDialog dialog;
  return dialog;
}

}  // namespace

void AskSavePath(QWidget* parent, const QString& proposed_path, QObject* context,
                 std::function<void(const QString&)> answer) {
  if (const SaveDialog test_dialog = CurrentSaveDialog()) {
    QTimer::singleShot(0, context, [=] { answer(test_dialog(parent, proposed_path)); });
    return;
  }
  auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(proposed_path);
  QObject::connect(dialog, &QFileDialog::finished, context, [dialog, answer](int result) {
    answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
  });
  // Deleted with the download, if that goes first.
  QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
  ShowOwnedDialog(dialog);
}

void SetSaveDialog(SaveDialog dialog) { CurrentSaveDialog() = std::move(dialog); }

}  // namespace korvo::cef
