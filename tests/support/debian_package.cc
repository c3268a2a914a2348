/*
 * Finds the single built .deb in a folder and asks dpkg-deb about it, turning the tool's text into
 * a trimmed field value or a list of installed paths.
 */
#include "support/debian_package.h"

#include <QDir>
#include <QRegularExpression>

#include "support/run_tool.h"

namespace korvo::test {

QString DebianPackageIn(const QString& folder) {
  const QStringList packages = QDir(folder).entryList({"*.deb"}, QDir::Files);
  return packages.size() == 1 ? QDir(folder).filePath(packages.first()) : QString();
}

QString PackageField(const QString& package_file, const QString& field) {
  return RunTool("dpkg-deb", {"--field", package_file, field}).output.trimmed();
}

QStringList PackageFiles(const QString& package_file) {
  // "-rwxr-xr-x root/root 123 2024-01-01 10:00 ./usr/bin/korvo -> target"
  static const QRegularExpression entry(
      R"(^([-lhd])\S*\s+\S+\s+\d+\s+\S+\s+\S+\s+\./(.*?)(?: -> .*)?$)");
  // Capture 1 is the type letter and capture 2 the path after "./", cut before a link's target, so
  // the sample line above gives "usr/bin/korvo". Folders ("d") match too, but only to be dropped.
  QStringList files;
  const QString listing = RunTool("dpkg-deb", {"--contents", package_file}).output;
  for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
    const QRegularExpressionMatch match = entry.match(line);
    // A line of another form is kept whole, so that it shows.
    if (!match.hasMatch())
      files << line;
    else if (match.captured(1) != "d")
      files << match.captured(2);
  }
  return files;
}

}  // namespace korvo::test
