#include "qt/page_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "qt/owned_dialog.h"
#include "qt/thread_check.h"
#include "win/nested_loops.h"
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

// The folder the file chooser opens in: the one last chosen from in this run,
// else the user's home (never the program's working folder, which for the
// installed program is its own).
QString& ChooserFolder() {
  static QString folder = QDir::homePath();
  return folder;
}

}  // namespace

PageDialogs::PageDialogs(QWidget* view) : view_(view) {}

void PageDialogs::Alert(const QString& text) {
  REQUIRE_UI_THREAD();
  QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok,
                  view_ ? view_->window() : nullptr);
  box.setTextFormat(Qt::PlainText);
  Run(&box, true);
}

bool PageDialogs::Confirm(const QString& text) {
  REQUIRE_UI_THREAD();
  QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                  view_ ? view_->window() : nullptr);
  box.setTextFormat(Qt::PlainText);
  // Enter says yes, as in browsers.
  box.setDefaultButton(QMessageBox::Ok);
  Run(&box, true);
  // A message box ends with the button pressed, not with QDialog's codes.
  return box.clickedButton() == box.button(QMessageBox::Ok);
}

bool PageDialogs::Prompt(const QString& text, const QString& default_value, QString* result) {
  REQUIRE_UI_THREAD();
  QInputDialog input(view_ ? view_->window() : nullptr);
  input.setLabelText(text);
  input.setTextValue(default_value);
  if (!Run(&input, true)) return false;
  *result = input.textValue();
  return true;
}

QStringList PageDialogs::ChooseFiles(QWebEnginePage::FileSelectionMode mode,
                                     const QStringList& old_files,
                                     const QStringList& accepted_mime_types) {
  REQUIRE_UI_THREAD();
  // Titled by Qt for what it does ("Open", "Save As"), in the app's language.
  QFileDialog chooser(view_ ? view_->window() : nullptr, QString(), ChooserFolder());
  // Qt's own dialog, whose loop this process runs and can end.
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  switch (mode) {
    case QWebEnginePage::FileSelectOpenMultiple:
      chooser.setFileMode(QFileDialog::ExistingFiles);
      break;
    case QWebEnginePage::FileSelectUploadFolder:
      chooser.setFileMode(QFileDialog::Directory);
      break;
    case QWebEnginePage::FileSelectSave:
      chooser.setFileMode(QFileDialog::AnyFile);
      chooser.setAcceptMode(QFileDialog::AcceptSave);
      break;
    case QWebEnginePage::FileSelectOpen:
      chooser.setFileMode(QFileDialog::ExistingFile);
      break;
  }
  if (!old_files.isEmpty()) chooser.selectFile(old_files.first());
  const QStringList patterns = NameFilterPatterns(accepted_mime_types);
  if (!patterns.isEmpty())
    chooser.setNameFilters({patterns.join(QLatin1Char(' ')), QStringLiteral("*")});
  if (!Run(&chooser, false)) return QStringList();
  const QStringList chosen = chooser.selectedFiles();
  // A path typed in full leaves the dialog's own folder where it was.
  if (!chosen.isEmpty()) ChooserFolder() = QFileInfo(chosen.first()).absolutePath();
  return chosen;
}

void PageDialogs::ShellLoadStarted() {
  if (state_ == State::kRefusing) MoveTo(State::kOpen);
  window_manager_closes_ = 0;
}

void PageDialogs::Close() {
  MoveTo(State::kClosed);
  // A copy: each dialog leaves the stack only as its Run returns, after this.
  const std::vector<QPointer<QDialog>> open = open_dialogs_;
  for (auto dialog = open.rbegin(); dialog != open.rend(); ++dialog)
    if (*dialog) (*dialog)->reject();
}

void PageDialogs::MoveTo(State next) {
  const bool allowed = std::any_of(std::begin(kMoves), std::end(kMoves), [this, next](Move move) {
    return move.from == state_ && move.to == next;
  });
  if (!allowed) qFatal("A page's dialogs cannot move from state %d to %d", int(state_), int(next));
  state_ = next;
}

bool PageDialogs::Run(QDialog* dialog, bool may_be_refused) {
  if (!korvo::win::EndAdmits() || state_ == State::kClosed ||
      (may_be_refused && state_ == State::kRefusing))
    return false;
  bool closed_by_window_manager = false;
  PlaceOwnedDialog(dialog, [&closed_by_window_manager, dialog] {
    closed_by_window_manager = true;
    dialog->reject();
  });
  open_dialogs_.push_back(dialog);
  const korvo::win::NestedLoopScope scope([dialog] { dialog->reject(); });
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // Dialogs return innermost first: this one is on top again.
  open_dialogs_.pop_back();
  window_manager_closes_ = closed_by_window_manager ? window_manager_closes_ + 1 : 0;
  if (state_ == State::kOpen && window_manager_closes_ >= kWindowManagerClosesBeforeRefusing)
    MoveTo(State::kRefusing);
  return accepted;
}

}  // namespace korvo::cef
