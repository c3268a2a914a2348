// A private X display for end-to-end tests, on one of the desktops the shell
// is tried on, stopped when the session goes.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "support/x_windows.h"

namespace korvo::test {

enum class Desktop {
  // Xvfb alone.
  kBareServer,
  // Xvfb with openbox, which leaves Alt+Space to applications.
  kOpenbox,
  // Xvfb with metacity, GNOME's window manager on X11.
  kMetacity,
  // mutter, GNOME's compositor, as a headless Wayland session on a private
  // D-Bus; X clients go through the XWayland display it starts.
  kMutterWayland,
  // The same with two monitors of that size side by side, the left one the
  // primary; mutter publishes each monitor's work area.
  kMutterTwoMonitors,
};

// The desktop's name, for test names and messages.
const char* NameOf(Desktop desktop);

class XSession {
 public:
  // Starts the display 1280x800 (and the desktop's window manager); check
  // IsRunning().
  explicit XSession(Desktop desktop = Desktop::kOpenbox);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool IsRunning() const { return running_; }
  // ":N". Where the display needs a cookie, XAUTHORITY names its file in
  // this process's environment while the session runs, for every program the
  // test starts.
  QString display() const { return display_; }

  // Runs an X client tool (xdotool, xprop, xwininfo) on this display and
  // returns its standard output, trimmed; empty on failure.
  QString Run(const QString& program, const QStringList& arguments, int timeout_ms = 15000) const;
  // What xprop says of the window's property ("NAME(TYPE) = value", or that
  // it is not there).
  QString Property(const QString& window, const QString& name) const;
  // Presses the key (xdotool's name, such as "Return" or "alt+F4") as the
  // user would: the window is made the active one, and the real key goes to
  // it there.
  void PressKeyIn(const QString& window, const QString& key) const;

  // The windows on the display, read in this process.
  const XWindows& windows() const;

  // The id of the first visible window whose title matches the pattern, once
  // there is one; empty after the time limit. A shell window found before its
  // page has loaded may still be replaced by a new one as the page's view
  // joins it: look it up after the load to act on it.
  QString WaitForWindow(const QString& title_pattern) const;

 private:
  bool StartXvfb();
  bool StartWindowManager(const QString& program, const QStringList& arguments);
  bool StartMutterWayland(int monitors);
  bool WindowManagerReady() const;

  QString display_;
  // Xvfb, or the Wayland session (the leader of its own process group).
  QProcess server_;
  QProcess window_manager_;
  QTemporaryDir runtime_dir_;
  bool server_is_group_ = false;
  bool sets_xauthority_ = false;
  bool had_xauthority_ = false;
  QByteArray previous_xauthority_;
  bool running_ = false;
  // Connected at first use, once the display and its cookie are known.
  mutable std::unique_ptr<XWindows> windows_;
};

}  // namespace korvo::test
