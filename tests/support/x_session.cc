#include "support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QProcessEnvironment>

#include "support/process_signals.h"
#include "support/run_tool.h"
#include "support/wait_until.h"

namespace korvo::test {

namespace {

constexpr char kScreenSize[] = "1280x800";

// Reads the display number Xvfb writes to the pipe once it listens.
QString ReadDisplayNumber(int fd) {
  QByteArray number;
  pollfd ready{fd, POLLIN, 0};
  while (!number.endsWith('\n') && poll(&ready, 1, 20000) > 0) {
    char c;
    if (read(fd, &c, 1) != 1) break;
    number += c;
  }
  return QString::fromLatin1(number.trimmed());
}

// XWayland refuses a socket folder that is not writable by all, as the
// system's own set-up makes it (1777, owned by root); a folder an earlier
// server made with a narrower mode is widened where the test may.
void EnsureX11SocketFolder() {
  const char* folder = "/tmp/.X11-unix";
  struct stat facts {};
  if (stat(folder, &facts) != 0) {
    mkdir(folder, 01777);
    chmod(folder, 01777);
  } else if ((facts.st_mode & 01777) != 01777 && facts.st_uid == geteuid()) {
    chmod(folder, 01777);
  }
}

void Stop(QProcess& process, bool whole_group) {
  if (process.state() == QProcess::NotRunning) return;
  const qint64 pid = process.processId();
  const auto signal = whole_group ? SignalRunningGroup : SignalRunning;
  signal(process, SIGTERM);
  if (!process.waitForFinished(5000)) {
    signal(process, SIGKILL);
    process.waitForFinished(5000);
  }
  // What the group left behind.
  if (whole_group) SignalProcessGroup(pid, SIGKILL);
}

}  // namespace

const char* NameOf(Desktop desktop) {
  switch (desktop) {
    case Desktop::kBareServer:
      return "BareServer";
    case Desktop::kOpenbox:
      return "Openbox";
    case Desktop::kMetacity:
      return "Metacity";
    case Desktop::kMutterWayland:
      return "MutterWayland";
    case Desktop::kMutterTwoMonitors:
      return "MutterTwoMonitors";
  }
  return "";
}

XSession::XSession(Desktop desktop) {
  switch (desktop) {
    case Desktop::kBareServer:
      running_ = StartXvfb();
      break;
    case Desktop::kOpenbox:
      running_ =
          StartXvfb() && StartWindowManager("openbox", {"--sm-disable", "--config-file",
                                                        KORVO_TEST_SUPPORT_DIR "/openbox_rc.xml"});
      break;
    case Desktop::kMetacity:
      running_ = StartXvfb() && StartWindowManager("metacity", {"--sm-disable"});
      break;
    case Desktop::kMutterWayland:
      running_ = StartMutterWayland(1);
      break;
    case Desktop::kMutterTwoMonitors:
      running_ = StartMutterWayland(2);
      break;
  }
}

bool XSession::StartXvfb() {
  // Xvfb picks a free display itself and tells it through -displayfd, so
  // sessions started at the same time never race for a number. Without
  // -noreset a server that has just started may reset under the first
  // client that connects, which then fails to open the display.
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  const int write_fd = pipe_fds[1];
  server_.setChildProcessModifier([write_fd] { fcntl(write_fd, F_SETFD, 0); });
  server_.start("Xvfb", {"-displayfd", QString::number(write_fd), "-screen", "0",
                         QString(kScreenSize) + "x24", "-nolisten", "tcp", "-noreset"});
  close(write_fd);
  server_.waitForStarted(5000);
  const QString number = ReadDisplayNumber(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.isEmpty() || server_.state() != QProcess::Running) return false;
  display_ = ":" + number;
  // The first key xdotool sends comes from the server's test keyboard, not
  // its core one, and the server announces a new keyboard map with it.
  // Every client then reloads its map; the window manager takes its key
  // bindings down and up again, and a key pressed meanwhile (the first
  // Alt+F4 of a session) was lost. Pressed here, before any client, that
  // change is over before the first key of a test.
  Run("xdotool", {"key", "shift"});
  return true;
}

bool XSession::StartWindowManager(const QString& program, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  window_manager_.setProcessEnvironment(environment);
  window_manager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  window_manager_.start(program, arguments);
  return window_manager_.waitForStarted(5000) && WindowManagerReady();
}

bool XSession::StartMutterWayland(int monitors) {
  if (!runtime_dir_.isValid()) return false;
  QFile::setPermissions(runtime_dir_.path(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EnsureX11SocketFolder();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime_dir_.path());
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  server_.setProcessEnvironment(environment);
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  // Its own process group, so that the bus and the compositor end together.
  server_.setChildProcessModifier([] { setsid(); });
  server_is_group_ = true;
  // The session's first client tells the XWayland display and its cookie
  // file, then waits as long as the session runs.
  QStringList arguments{"--", "mutter", "--wayland", "--headless"};
  for (int monitor = 0; monitor < monitors; ++monitor)
    arguments << "--virtual-monitor" << kScreenSize;
  arguments << "--"
            << "sh"
            << "-c"
            << "echo \"$DISPLAY $XAUTHORITY\"; exec sleep infinity";
  server_.start("dbus-run-session", arguments);
  if (!server_.waitForStarted(5000)) return false;
  const QList<QByteArray> words = FirstLineOf(server_, std::chrono::seconds(60)).split(' ');
  if (words.size() != 2 || !words[0].startsWith(':')) return false;
  display_ = QString::fromLatin1(words[0]);
  had_xauthority_ = qEnvironmentVariableIsSet("XAUTHORITY");
  previous_xauthority_ = qgetenv("XAUTHORITY");
  sets_xauthority_ = true;
  qputenv("XAUTHORITY", words[1]);
  return WindowManagerReady();
}

bool XSession::WindowManagerReady() const {
  // The window manager is up once it has claimed the screen.
  return WaitUntil([this] { return windows().RootHas("_NET_SUPPORTING_WM_CHECK"); },
                   std::chrono::seconds(30));
}

XSession::~XSession() {
  // Off the display before it goes.
  windows_.reset();
  Stop(window_manager_, false);
  Stop(server_, server_is_group_);
  if (!sets_xauthority_) return;
  if (!had_xauthority_) {
    qunsetenv("XAUTHORITY");
  } else {
    qputenv("XAUTHORITY", previous_xauthority_);
  }
}

QString XSession::Run(const QString& program, const QStringList& arguments, int timeout_ms) const {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  tool.setProcessEnvironment(environment);
  tool.start(program, arguments);
  if (!tool.waitForFinished(timeout_ms) || tool.exitCode() != 0) {
    tool.kill();
    tool.waitForFinished(1000);
    return QString();
  }
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

const XWindows& XSession::windows() const {
  if (!windows_) windows_ = std::make_unique<XWindows>(display_);
  return *windows_;
}

QString XSession::Property(const QString& window, const QString& name) const {
  return Run("xprop", {"-id", window, name});
}

void XSession::PressKeyIn(const QString& window, const QString& key) const {
  Run("xdotool", {"windowactivate", "--sync", window});
  // The window manager takes its own keys (Alt+F4) for the window it holds
  // active, which a busy machine may not have recorded yet: a key pressed
  // before then goes to the window that was active (a popup, say).
  WaitUntil([&] { return Run("xdotool", {"getactivewindow"}) == window; },
            std::chrono::seconds(10));
  Run("xdotool", {"key", key});
}

QString XSession::WaitForWindow(const QString& title_pattern) const {
  QString window;
  WaitUntil(
      [&] {
        window = windows().Named(title_pattern).value(0);
        return !window.isEmpty();
      },
      std::chrono::seconds(30));
  return window;
}

}  // namespace korvo::test
