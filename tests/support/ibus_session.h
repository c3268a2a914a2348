// The ibus input method as a user's desktop session runs it, private to a
// test: ibus-daemon on a session D-Bus of its own, for one X display, with
// its settings and learned words in a home folder the test gives, so that
// every run starts from the engines' defaults. Stopped when the object goes.
#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace korvo::test {

class IbusSession {
 public:
  // Starts the bus and the daemon (without its panel and emoji extension,
  // which draw but decide nothing); check IsRunning().
  IbusSession(const QString& display, const QString& home);
  ~IbusSession();
  IbusSession(const IbusSession&) = delete;
  IbusSession& operator=(const IbusSession&) = delete;

  bool IsRunning() const { return daemon_pid_ > 0; }
  // Makes the engine ("libpinyin") the one every input context uses, once
  // the daemon answers; whether it became that engine in time.
  bool SelectEngine(const QString& engine) const;
  // What a program needs to type through this session, as ShellStart's
  // environment: Qt's ibus input method, the session's bus and the home and
  // configuration folders where it finds the daemon.
  QList<QPair<QString, QString>> ClientEnvironment() const;
  // What the bus and the daemon wrote on standard error.
  QString Errors();

 private:
  // The ibus tool's standard output, trimmed; empty on failure.
  QString RunIbus(const QStringList& arguments) const;

  QProcessEnvironment environment_;
  // dbus-run-session, the leader of its own process group; the daemon makes
  // a group of its own.
  QProcess session_;
  qint64 daemon_pid_ = 0;
};

}  // namespace korvo::test
