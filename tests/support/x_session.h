// A private X display for end-to-end tests: Xvfb on a free display number,
// with the openbox window manager, stopped when the session goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace korvo::test {

class XSession {
 public:
  // Starts the server (and the window manager); check IsRunning().
  explicit XSession(bool with_window_manager = true);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool IsRunning() const { return running_; }
  // ":N"
  QString display() const { return display_; }

  // Runs an X client tool (xdotool, xprop, xwininfo) on this display and
  // returns its standard output, trimmed; empty on failure.
  QString Run(const QString& program, const QStringList& arguments, int timeout_ms = 15000) const;

  // The id of the first visible window whose title matches the pattern, once
  // there is one; empty after the time limit. A shell window found before its
  // page has loaded may still be replaced by a new one as the page's view
  // joins it: look it up after the load to act on it.
  QString WaitForWindow(const QString& title_pattern) const;

 private:
  QString display_;
  QProcess server_;
  QProcess window_manager_;
  bool running_ = false;
};

}  // namespace korvo::test
