// A desktop user for end-to-end tests: a home of its own with its data,
// cache, configuration and runtime folders, and the rights a program started
// for it runs with.
#pragma once

#include <sys/types.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korvo::test {

class DesktopUser {
 public:
  enum class Rights {
    // A user's own rights: as root the test starts programs as the account
    // "nobody"; any other tester can only lend their own.
    kUnprivileged,
    // The rights the test itself runs with.
    kTester,
  };

  explicit DesktopUser(Rights rights);
  DesktopUser(const DesktopUser&) = delete;
  DesktopUser& operator=(const DesktopUser&) = delete;

  bool IsReady() const { return ready_; }
  // $XDG_DATA_HOME
  QString data_home() const { return home_.filePath("data"); }

  // Starts command on the display as a launcher does: its program looked up
  // in path (folders, in PATH's order), with this user's rights, home and
  // folders, and the extra variables.
  void Start(QProcess& process, const QStringList& command, const QStringList& path,
             const QString& display,
             const QProcessEnvironment& extra = QProcessEnvironment()) const;

 private:
  QTemporaryDir home_;
  uid_t uid_;
  gid_t gid_;
  bool ready_ = false;
};

}  // namespace korvo::test
