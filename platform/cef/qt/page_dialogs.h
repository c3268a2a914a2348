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
#include <vector>

class QDialog;
class QWidget;

namespace korvo::cef {

// One per page. Used on the main thread only.
//
// Its life, moved by MoveTo only, along the moves of kMoves:
//
//   kOpen --(two window-manager closes in a row)--> kRefusing
//   kRefusing --(a load of the shell's own)--> kOpen
//   kOpen, kRefusing --(the page's browser closes)--> kClosed
//
// kOpen shows every dialog. kRefusing answers message boxes at once as
// cancelled, never the file chooser (it needs the user's own gesture, so it
// cannot trap anyone). kClosed answers everything at once, and the dialogs
// open then too.
//
// Dialogs nest: each runs a nested loop, in which the page's scripts go on
// (under the file chooser, say) and can ask for another. The open ones are a
// stack, and the browser's close answers each of them, innermost first; each
// returns to its engine callback once the ones above it have.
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
  // The page's browser closes: every open dialog is answered as cancelled,
  // innermost first, and every later one at once.
  void Close();

 private:
  enum class State { kOpen, kRefusing, kClosed };
  struct Move {
    State from;
    State to;
  };
  // The moves of the life above, and no others.
  static constexpr Move kMoves[] = {{State::kOpen, State::kRefusing},
                                    {State::kRefusing, State::kOpen},
                                    {State::kOpen, State::kClosed},
                                    {State::kRefusing, State::kClosed}};
  // Moves to the state; a move kMoves does not list stops the program.
  void MoveTo(State next);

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
  // The dialogs open, innermost last; each lives on the stack of its Run.
  std::vector<QPointer<QDialog>> open_dialogs_;
};

}  // namespace korvo::cef
