// The dialogs a page asks for: alert, confirm, prompt (the question before a
// page is left among them) and the file chooser. The engine wants each answer
// before its callback returns, so each runs a nested loop (win::
// NestedLoopScope), which the process end and the page's close answer as
// cancelled. Each dialog is owned by and centred over the page's window;
// message boxes are titled with that window's title, never with the page's
// address, the file chooser with its own.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWebEnginePage>

class QDialog;
class QWidget;

namespace korvo::cef {

// One per page. Used on the main thread only.
//
// Open -> (two window-manager closes in a row) -> Refusing -> (a load of the
// shell's own) -> Open; either -> (the page's browser closes) -> Closed.
// Refusing answers message boxes at once as cancelled, never the file
// chooser (it needs the user's own gesture, so it cannot trap anyone);
// Closed answers everything at once, and the dialog open then too.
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

  // A load the shell started (not the page): its dialogs are shown again.
  void ShellLoadStarted();
  // The page's browser closes: the open dialog is answered as cancelled, and
  // every later one at once.
  void Close();

 private:
  enum class State { kOpen, kRefusing, kClosed };

  // Runs the dialog until it is answered; whether it was accepted. Answered
  // at once, without being shown, while the process ends or as the state
  // says.
  bool Run(QDialog* dialog, bool may_be_refused);

  const QPointer<QWidget> view_;
  State state_ = State::kOpen;
  // A page could show dialog after dialog, each closed by the window
  // manager's close (Alt+F4) only for the next to appear, and so keep the
  // user from reaching the main window.
  static constexpr int kWindowManagerClosesBeforeRefusing = 2;
  int window_manager_closes_ = 0;
  QPointer<QDialog> open_dialog_;
};

}  // namespace korvo::cef
