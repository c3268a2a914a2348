#include "support/scratch_root.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace korvo::test {

namespace {

constexpr char kAdminDir[] = "var/lib/dpkg";
constexpr char kLog[] = "dpkg.log";

}  // namespace

ScratchRoot::ScratchRoot() {
  // Readable by every user, as a system's root folder is.
  QFile::setPermissions(path(), QFile::permissions(path()) | QFile::ReadOther | QFile::ExeOther |
                                    QFile::ReadGroup | QFile::ExeGroup);
  QDir(path()).mkpath(QString(kAdminDir) + "/info");
  QDir(path()).mkpath(QString(kAdminDir) + "/updates");
  QFile status(Path(QString(kAdminDir) + "/status"));
  status.open(QIODevice::WriteOnly);
}

QString ScratchRoot::Path(const QString& relative_path) const {
  return QDir(path()).filePath(relative_path);
}

bool ScratchRoot::Install(const QString& package_file, QString* output) const {
  return Dpkg({"--force-depends", "--install", package_file}, output);
}

bool ScratchRoot::Remove(const QString& package_name, QString* output) const {
  return Dpkg({"--remove", package_name}, output);
}

QStringList ScratchRoot::Contents() const {
  QStringList contents;
  QDirIterator entries(path(),
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString entry = QDir(path()).relativeFilePath(entries.next());
    // The admin folder and the folders above it.
    const bool dpkg_record = entry == kLog || (QString(kAdminDir) + "/").startsWith(entry + "/") ||
                             entry.startsWith(QString(kAdminDir) + "/");
    if (!dpkg_record) contents << entry;
  }
  return contents;
}

bool ScratchRoot::Dpkg(const QStringList& arguments, QString* output) const {
  QProcess dpkg;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // dpkg looks for the system's tools (ldconfig) on PATH before it acts.
  environment.insert("PATH", "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin");
  dpkg.setProcessEnvironment(environment);
  dpkg.setProcessChannelMode(QProcess::MergedChannels);
  // Maintainer scripts run in place and find the system through DPKG_ROOT;
  // --force-not-root lets a tester who is not root install into a folder of
  // their own.
  dpkg.start("dpkg", QStringList{"--root=" + path(), "--log=" + Path(kLog), "--force-not-root",
                                 "--force-script-chrootless"} +
                         arguments);
  const bool finished = dpkg.waitForFinished(120000);
  *output = QString::fromUtf8(dpkg.readAll());
  return finished && dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0;
}

}  // namespace korvo::test
