#include "support/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QProcessEnvironment>

#include "support/wait_until.h"

namespace korvo::test {

namespace {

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

}  // namespace

XSession::XSession(bool with_window_manager) {
  // Xvfb picks a free display itself and tells it through -displayfd, so
  // sessions started at the same time never race for a number. Without
  // -noreset a server that has just started may reset under the first
  // client that connects, which then fails to open the display.
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  const int write_fd = pipe_fds[1];
  server_.setChildProcessModifier([write_fd] { fcntl(write_fd, F_SETFD, 0); });
  server_.start("Xvfb", {"-displayfd", QString::number(write_fd), "-screen", "0", "1280x800x24",
                         "-nolisten", "tcp", "-noreset"});
  close(write_fd);
  server_.waitForStarted(5000);
  const QString number = ReadDisplayNumber(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.isEmpty() || server_.state() != QProcess::Running) return;
  display_ = ":" + number;
  if (with_window_manager) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    window_manager_.setProcessEnvironment(environment);
    window_manager_.start(
        "openbox", {"--sm-disable", "--config-file", KORVO_TEST_SUPPORT_DIR "/openbox_rc.xml"});
    if (!window_manager_.waitForStarted(5000)) return;
    // The window manager is up once it has claimed the screen.
    if (!WaitUntil([this] {
          return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        }))
      return;
  }
  running_ = true;
}

XSession::~XSession() {
  for (QProcess* process : {&window_manager_, &server_}) {
    if (process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished(5000);
    }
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

QString XSession::WaitForWindow(const QString& title_pattern) const {
  QString window;
  // Searched again and again rather than with --sync: a search fails when a
  // window it looks at goes away meanwhile.
  WaitUntil(
      [&] {
        window = Run("xdotool", {"search", "--onlyvisible", "--name", title_pattern}, 5000)
                     .section('\n', 0, 0);
        return !window.isEmpty();
      },
      std::chrono::seconds(30));
  return window;
}

}  // namespace korvo::test
