#include "support/x_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include "support/wait_until.h"

namespace korvo::test {

namespace {

bool DisplayNumberIsFree(int number) {
  return !QFile::exists(QString("/tmp/.X%1-lock").arg(number)) &&
         !QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number));
}

}  // namespace

XSession::XSession(bool with_window_manager) {
  for (int number = 120 + QCoreApplication::applicationPid() % 200; number < 1000; ++number) {
    if (!DisplayNumberIsFree(number)) continue;
    display_ = QString(":%1").arg(number);
    server_.start("Xvfb", {display_, "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(5000)) return;
    const bool ready = WaitUntil([this] {
      return !Run("xdpyinfo", {}, 2000).isEmpty() || server_.state() == QProcess::NotRunning;
    });
    if (ready && server_.state() == QProcess::Running) break;
    // Another server took the number first: try the next one.
    server_.waitForFinished(2000);
  }
  if (server_.state() != QProcess::Running) return;
  if (with_window_manager) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display_);
    window_manager_.setProcessEnvironment(environment);
    window_manager_.start("openbox", {"--sm-disable"});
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

QString XSession::Run(const QString& program, const QStringList& arguments,
                      int timeout_ms) const {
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

}  // namespace korvo::test
