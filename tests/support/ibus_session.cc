#include "support/ibus_session.h"

#include <signal.h>
#include <unistd.h>

#include "support/process_signals.h"
#include "support/run_tool.h"
#include "support/wait_until.h"

namespace korvo::test {

IbusSession::IbusSession(const QString& display, const QString& home) {
  environment_ = QProcessEnvironment::systemEnvironment();
  environment_.insert("DISPLAY", display);
  environment_.insert("HOME", home);
  // The daemon writes its address under the configuration folder, where
  // clients on the display look for it; the engines keep what they learn in
  // the cache folder.
  environment_.insert("XDG_CONFIG_HOME", home + "/.config");
  environment_.insert("XDG_CACHE_HOME", home + "/.cache");
  environment_.remove("IBUS_ADDRESS");
  session_.setProcessEnvironment(environment_);
  session_.setProcessChannelMode(QProcess::SeparateChannels);
  // Its own process group, so that the bus and the services it starts end
  // together.
  session_.setChildProcessModifier([] { setsid(); });
  // The first line names the bus and the daemon's process (exec keeps it).
  session_.start("dbus-run-session", {"--", "sh", "-c",
                                      "echo \"$DBUS_SESSION_BUS_ADDRESS $$\"; exec ibus-daemon"
                                      " --panel=disable --emoji-extension=disable"});
  if (!session_.waitForStarted(5000)) return;
  const QList<QByteArray> words = FirstLineOf(session_, std::chrono::seconds(30)).split(' ');
  if (words.size() != 2) return;
  environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLatin1(words[0]));
  daemon_pid_ = words[1].toLongLong();
}

IbusSession::~IbusSession() {
  if (session_.state() == QProcess::NotRunning) return;
  // The daemon ends its engines; the bus session then ends with it, and the
  // services the bus started lose their bus and end too.
  if (daemon_pid_ > 1) SignalProcess(daemon_pid_, SIGTERM);
  if (session_.waitForFinished(5000)) return;
  if (daemon_pid_ > 1) SignalProcessGroup(daemon_pid_, SIGKILL);
  SignalRunningGroup(session_, SIGKILL);
  session_.waitForFinished(5000);
}

bool IbusSession::SelectEngine(const QString& engine) const {
  // `ibus engine NAME` fails even when it switches, for an engine without a
  // keyboard layout of its own (libpinyin's is "default"): it then has no
  // setxkbmap to run. What the daemon answers afterwards is what counts.
  return IsRunning() && WaitUntil([&] {
           RunIbus({"engine", engine});
           return RunIbus({"engine"}) == engine;
         });
}

QList<QPair<QString, QString>> IbusSession::ClientEnvironment() const {
  QList<QPair<QString, QString>> client = {{"QT_IM_MODULE", "ibus"}, {"IBUS_ADDRESS", QString()}};
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "HOME", "XDG_CONFIG_HOME"})
    client.append({name, environment_.value(name)});
  return client;
}

QString IbusSession::Errors() { return QString::fromUtf8(session_.readAllStandardError()); }

QString IbusSession::RunIbus(const QStringList& arguments) const {
  return ToolOutput(environment_, "ibus", arguments, 10000);
}

}  // namespace korvo::test
