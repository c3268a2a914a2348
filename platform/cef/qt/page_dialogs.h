// The dialogs a page asks for: alert, confirm, prompt (the question before a
// page is left among them) and the file chooser. The engine wants each answer
// before its callback returns, so each runs a nested loop; the process end
// knows of it (win::NestedLoopScope) and answers it. Each dialog is owned by
// and centred over the page's window and titled with that window's title,
// never with the page's address.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

class QDialog;
class QWidget;

namespace korvo::cef {

// One per page. Used on the main thread only.
class PageDialogs {
 public:
  // The view shows the page; its window owns the dialogs.
  explicit PageDialogs(QWidget* view);

  void Alert(const QString& text);
  bool Confirm(const QString& text);
  // False when cancelled; else *result is the text entered.
  bool Prompt(const QString& text, const QString& default_value, QString* result);
  // The files chosen; none when cancelled.
  QStringList ChooseFiles(QWebEnginePage::FileSelectionMode mode, const QStringList& old_files,
                          const QStringList& accepted_mime_types);

 private:
  // Runs the dialog until it is answered (or its window takes it along);
  // whether it was accepted.
  // Rejected at once, without being shown, while the process ends or once
  // the page's dialogs are refused.
  bool Run(QDialog* dialog);

  const QPointer<QWidget> view_;
  // A page could show dialog after dialog, each closed by the window
  // manager's close (Alt+F4) only for the next to appear, and so keep the
  // user from reaching the main window: after this many such closes in a
  // row the page's dialogs are refused for the rest of its browser's life.
  static constexpr int kWindowManagerClosesBeforeRefusing = 2;
  int window_manager_closes_ = 0;
};

}  // namespace korvo::cef
