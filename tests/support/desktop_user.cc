/*
 * Builds a temporary home with its XDG folders, hands it to the chosen account and starts programs
 * there. The constructor settles the uid and gid; Start() compares that uid with the test's own to
 * decide whether the program must go through setpriv. One table names both the folders made and
 * the variables pointing at them, so the two stay in step.
 */
#include "support/desktop_user.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace korvo::test {

namespace {

// The XDG variables and their folders in the home.
const std::pair<const char*, const char*> kUserFolders[] = {
    {"XDG_DATA_HOME", "data"},
    {"XDG_CACHE_HOME", "cache"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_RUNTIME_DIR", "run"},
};

}  // namespace

DesktopUser::DesktopUser(Rights rights) : uid_(geteuid()), gid_(getegid()) {
  if (rights == Rights::kUnprivileged && uid_ == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return;
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
  }
  const QDir home(home_.path());
  for (const auto& [variable, folder] : kUserFolders) {
    if (!home.mkpath(folder) || chown(home.filePath(folder).toLocal8Bit(), uid_, gid_) != 0) return;
  }
  // Private, as a session's runtime folder is.
  QFile::setPermissions(home.filePath("run"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The temporary folder is open to its owner alone, so the account could not enter it without
  // this. Any earlier return leaves ready_ false.
  ready_ = chown(home_.path().toLocal8Bit(), uid_, gid_) == 0;
}

void DesktopUser::Start(QProcess& process, const QStringList& command, const QStringList& path,
                        const QString& display, const QProcessEnvironment& extra) const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("DISPLAY", display);
  environment.insert("HOME", home_.path());
  for (const auto& [variable, folder] : kUserFolders)
    environment.insert(variable, QDir(home_.path()).filePath(folder));
  environment.insert("PATH", path.join(':'));
  // Inserted last, so that an extra variable wins over those set above.
  environment.insert(extra);
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::SeparateChannels);

  QString program = QStandardPaths::findExecutable(command.value(0), path);
  QStringList arguments = command.mid(1);
  // The uids differ only when root starts programs as "nobody". --clear-groups drops root's
  // supplementary groups, and "--" keeps the command's own arguments from being read as setpriv's
  // options.
  if (uid_ != geteuid()) {
    arguments = QStringList{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(gid_),
                            "--clear-groups", "--", program} +
                arguments;
    program = "setpriv";
  }
  process.start(program, arguments);
}

}  // namespace korvo::test
