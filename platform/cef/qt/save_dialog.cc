/*
 * Opens a save dialog without blocking and reports the choice through a callback. A closed dialog
 * answers from finished, one destroyed without closing answers from destroyed, and a shared flag
 * keeps the second from answering again. A function set with SetSaveDialog takes the window's
 * place and is run from a zero timer.
 */
#include "qt/save_dialog.h"

#include <QFileDialog>
#include <QTimer>
#include <memory>
#include <utility>

#include "qt/owned_dialog.h"

namespace korvo::cef {
namespace {

SaveDialog& CurrentSaveDialog() {
  static SaveDialog dialog;
  return dialog;
}

}  // namespace

QDialog* AskSavePath(QWidget* parent, const QString& proposed_path, QObject* context,
                     std::function<void(const QString&)> answer) {
  // Works on a copy, so a later SetSaveDialog does not change a request already waiting.
  if (const SaveDialog test_dialog = CurrentSaveDialog()) {
    QTimer::singleShot(0, context, [=] { answer(test_dialog(parent, proposed_path)); });
    return nullptr;
  }
  auto* dialog = new QFileDialog(parent ? parent->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->selectFile(proposed_path);
  auto answered = std::make_shared<bool>(false);
  QObject::connect(dialog, &QFileDialog::finished, context, [dialog, answer, answered](int result) {
    *answered = true;
    answer(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
  });
  // The QFileDialog part is already gone when this signal comes, so the handler must not use the
  // dialog.
  QObject::connect(dialog, &QObject::destroyed, context, [answer, answered] {
    if (!*answered) answer(QString());
  });
  // Deleted with the download, if that goes first.
  QObject::connect(context, &QObject::destroyed, dialog, &QObject::deleteLater);
  ShowOwnedDialog(dialog);
  return dialog;
}

void SetSaveDialog(SaveDialog dialog) { CurrentSaveDialog() = std::move(dialog); }

}  // namespace korvo::cef
