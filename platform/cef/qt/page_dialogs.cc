#include "qt/page_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QWidget>

#include "qt/owned_dialog.h"
#include "qt/thread_check.h"
#include "win/process_end.h"

namespace korvo::cef {
namespace {

// The glob patterns of the types a file input accepts (".pdf", "image/png",
// "image/*"); empty when it accepts anything.
QStringList NameFilterPatterns(const QStringList& accepted_mime_types) {
  QStringList patterns;
  const QMimeDatabase database;
  for (const QString& type : accepted_mime_types) {
    if (type.startsWith(QLatin1Char('.'))) {
      patterns.append(QLatin1Char('*') + type);
    } else if (type.endsWith(QLatin1String("/*"))) {
      const QString group = type.chopped(1);
      for (const QMimeType& known : database.allMimeTypes()) {
        if (known.name().startsWith(group)) patterns.append(known.globPatterns());
      }
    } else {
      patterns.append(database.mimeTypeForName(type).globPatterns());
    }
  }
  patterns.removeDuplicates();
  return patterns;
}

// A dialog of the page's, deleted when the call is over unless its window took
// it along (the popup can close under its page's dialog).
template <typename Dialog>
class PageDialog {
 public:
  explicit PageDialog(Dialog* dialog) : dialog_(dialog) {}
  ~PageDialog() { delete dialog_.data(); }
  PageDialog(const PageDialog&) = delete;
  PageDialog& operator=(const PageDialog&) = delete;

  Dialog* get() const { return dialog_.data(); }
  Dialog* operator->() const { return dialog_.data(); }

 private:
  const QPointer<Dialog> dialog_;
};

}  // namespace

PageDialogs::PageDialogs(QWidget* view) : view_(view) {}

void PageDialogs::Alert(const QString& text) {
  REQUIRE_UI_THREAD();
  const PageDialog<QMessageBox> box(new QMessageBox(QMessageBox::Information, QString(), text,
                                                    QMessageBox::Ok,
                                                    view_ ? view_->window() : nullptr));
  box->setTextFormat(Qt::PlainText);
  Run(box.get());
}

bool PageDialogs::Confirm(const QString& text) {
  REQUIRE_UI_THREAD();
  const PageDialog<QMessageBox> box(new QMessageBox(QMessageBox::Question, QString(), text,
                                                    QMessageBox::Ok | QMessageBox::Cancel,
                                                    view_ ? view_->window() : nullptr));
  box->setTextFormat(Qt::PlainText);
  // Enter says yes, as in browsers.
  box->setDefaultButton(QMessageBox::Ok);
  Run(box.get());
  // A message box ends with the button pressed, not with QDialog's codes.
  return box.get() && box->clickedButton() == box->button(QMessageBox::Ok);
}

bool PageDialogs::Prompt(const QString& text, const QString& default_value, QString* result) {
  REQUIRE_UI_THREAD();
  const PageDialog<QInputDialog> input(new QInputDialog(view_ ? view_->window() : nullptr));
  input->setLabelText(text);
  input->setTextValue(default_value);
  if (!Run(input.get()) || !input.get()) return false;
  *result = input->textValue();
  return true;
}

QStringList PageDialogs::ChooseFiles(QWebEnginePage::FileSelectionMode mode,
                                     const QStringList& old_files,
                                     const QStringList& accepted_mime_types) {
  REQUIRE_UI_THREAD();
  const PageDialog<QFileDialog> chooser(new QFileDialog(view_ ? view_->window() : nullptr));
  // Qt's own dialog, whose loop this process runs and can end.
  chooser->setOption(QFileDialog::DontUseNativeDialog);
  switch (mode) {
    case QWebEnginePage::FileSelectOpenMultiple:
      chooser->setFileMode(QFileDialog::ExistingFiles);
      break;
    case QWebEnginePage::FileSelectUploadFolder:
      chooser->setFileMode(QFileDialog::Directory);
      break;
    case QWebEnginePage::FileSelectSave:
      chooser->setFileMode(QFileDialog::AnyFile);
      chooser->setAcceptMode(QFileDialog::AcceptSave);
      break;
    case QWebEnginePage::FileSelectOpen:
      chooser->setFileMode(QFileDialog::ExistingFile);
      break;
  }
  if (!old_files.isEmpty()) chooser->selectFile(old_files.first());
  const QStringList patterns = NameFilterPatterns(accepted_mime_types);
  if (!patterns.isEmpty())
    chooser->setNameFilters({patterns.join(QLatin1Char(' ')), QStringLiteral("*")});
  return Run(chooser.get()) && chooser.get() ? chooser->selectedFiles() : QStringList();
}

bool PageDialogs::Run(QDialog* dialog) {
  bool closed_by_window_manager = false;
  if (korvo::win::ProcessEnding() || window_manager_closes_ >= kWindowManagerClosesBeforeRefusing)
    return false;
  PlaceOwnedDialog(dialog, [&] {
    closed_by_window_manager = true;
    dialog->reject();
  });
  const korvo::win::NestedLoopScope scope([guard = QPointer<QDialog>(dialog)] {
    if (guard) guard->reject();
  });
  const bool accepted = dialog->exec() == QDialog::Accepted;
  window_manager_closes_ = closed_by_window_manager ? window_manager_closes_ + 1 : 0;
  return accepted;
}

}  // namespace korvo::cef
