#include "support/debian_package.h"

#include <QDir>
#include <QRegularExpression>

#include "support/run_tool.h"

namespace korvo::test {

QString BuildDebianPackage(const QString& build_dir, const QString& output_dir, QString* log) {
  // cpack first brings the build up to date, which takes long only when it
  // is not.
  const ToolRun cpack = RunTool("cpack", {"-G", "DEB", "-B", output_dir}, build_dir, 600000);
  *log = cpack.output;
  const QStringList packages = QDir(output_dir).entryList({"*.deb"}, QDir::Files);
  if (cpack.exit_code != 0 || packages.size() != 1) return QString();
  return QDir(output_dir).filePath(packages.first());
}

QString PackageField(const QString& package_file, const QString& field) {
  return RunTool("dpkg-deb", {"--field", package_file, field}).output.trimmed();
}

QStringList PackageFiles(const QString& package_file) {
  // "-rwxr-xr-x root/root 123 2024-01-01 10:00 ./usr/bin/korvo -> target"
  static const QRegularExpression entry(
      R"(^([-lhd])\S*\s+\S+\s+\d+\s+\S+\s+\S+\s+\./(.*?)(?: -> .*)?$)");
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
