#include "support/atspi_session.h"

#include <signal.h>
#include <unistd.h>

#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Runs the program in the environment; its standard output, trimmed, or
// empty on failure.
QString RunIn(const QProcessEnvironment& environment, const QString& program,
              const QStringList& arguments) {
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(program, arguments);
  if (!tool.waitForFinished(15000) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    tool.kill();
    tool.waitForFinished(1000);
    return QString();
  }
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

}  // namespace

AtspiSession::AtspiSession(const QString& display) {
  environment_ = QProcessEnvironment::systemEnvironment();
  environment_.insert("DISPLAY", display);
  // The AT-SPI bus's socket goes there.
  environment_.insert("XDG_RUNTIME_DIR", runtime_dir_.path());
  session_.setProcessEnvironment(environment_);
  session_.setProcessChannelMode(QProcess::SeparateChannels);
  // Its own process group, so that the bus and the services it starts end
  // together.
  session_.setChildProcessModifier([] { setsid(); });
  session_.start("dbus-run-session",
                 {"--", "sh", "-c", "echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec sleep infinity"});
  if (!session_.waitForStarted(5000)) return;
  QByteArray line;
  WaitUntil([&] {
    session_.waitForReadyRead(100);
    line += session_.readAllStandardOutput();
    return line.contains('\n') || session_.state() == QProcess::NotRunning;
  });
  if (!line.contains('\n')) return;
  environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(line.trimmed()));
  // The bus starts the AT-SPI bus on demand; switched on, every toolkit that
  // starts from then on offers its tree.
  running_ = !RunIn(environment_, "dbus-send",
                    {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                     "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                     "string:IsEnabled", "variant:boolean:true"})
                  .isEmpty();
}

AtspiSession::~AtspiSession() {
  if (session_.state() == QProcess::NotRunning) return;
  kill(-pid_t(session_.processId()), SIGTERM);
  if (session_.waitForFinished(5000)) return;
  kill(-pid_t(session_.processId()), SIGKILL);
  session_.waitForFinished(5000);
}

QList<QPair<QString, QString>> AtspiSession::ClientEnvironment() const {
  return {{"DBUS_SESSION_BUS_ADDRESS", environment_.value("DBUS_SESSION_BUS_ADDRESS")}};
}

QString AtspiSession::Tree(const QString& application) const {
  return RunIn(environment_, "/usr/bin/python3",
               {QStringLiteral(KORVO_TEST_SUPPORT_DIR) + "/atspi_tree.py", application});
}

}  // namespace korvo::test
