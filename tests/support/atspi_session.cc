#include "support/atspi_session.h"

#include <signal.h>
#include <unistd.h>

#include "support/process_signals.h"
#include "support/run_tool.h"

namespace korvo::test {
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
  const QByteArray address = FirstLineOf(session_, std::chrono::seconds(30));
  if (address.isEmpty()) return;
  environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(address));
  // The bus starts the AT-SPI bus on demand; switched on, every toolkit that
  // starts from then on offers its tree.
  const QStringList switch_on{"--session",
                              "--print-reply",
                              "--dest=org.a11y.Bus",
                              "/org/a11y/bus",
                              "org.freedesktop.DBus.Properties.Set",
                              "string:org.a11y.Status",
                              "string:IsEnabled",
                              "variant:boolean:true"};
  running_ = !ToolOutput(environment_, "dbus-send", switch_on, 15000).isEmpty();
}

AtspiSession::~AtspiSession() {
  if (session_.state() == QProcess::NotRunning) return;
  SignalRunningGroup(session_, SIGTERM);
  if (session_.waitForFinished(5000)) return;
  SignalRunningGroup(session_, SIGKILL);
  session_.waitForFinished(5000);
}

QList<QPair<QString, QString>> AtspiSession::ClientEnvironment() const {
  return {{"DBUS_SESSION_BUS_ADDRESS", environment_.value("DBUS_SESSION_BUS_ADDRESS")}};
}

QString AtspiSession::Tree(const QString& application) const {
  return ToolOutput(environment_, "/usr/bin/python3",
                    {QStringLiteral(KORVO_TEST_SUPPORT_DIR) + "/atspi_tree.py", application},
                    15000);
}

}  // namespace korvo::test
