// Assistive technology as a screen reader runs it, private to a test: the
// AT-SPI bus on a session D-Bus of its own, switched on as Orca switches it
// on, and the accessibility tree an application shows there. Stopped when
// the object goes.
#pragma once

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace korvo::test {

class AtspiSession {
 public:
  // Starts the session bus and the AT-SPI bus for the display; check
  // IsRunning().
  explicit AtspiSession(const QString& display);
  ~AtspiSession();
  AtspiSession(const AtspiSession&) = delete;
  AtspiSession& operator=(const AtspiSession&) = delete;

  bool IsRunning() const { return running_; }
  // What a program needs to be seen by this session's assistive technology,
  // as ShellStart's environment.
  QList<QPair<QString, QString>> ClientEnvironment() const;
  // The application's tree, a line a node: "role: name", indented two
  // spaces a level, " [focused]" after the focused node; empty when the
  // application is not there.
  QString Tree(const QString& application) const;

 private:
  QTemporaryDir runtime_dir_;
  QProcessEnvironment environment_;
  // dbus-run-session, the leader of its own process group.
  QProcess session_;
  bool running_ = false;
};

}  // namespace korvo::test
