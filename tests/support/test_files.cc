/*
 * Puts single files on disk and reads a whole folder tree back into a map keyed by relative path.
 */
#include "support/test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace korvo::test {

QString WriteFile(const QString& folder, const QString& relative_path, const QByteArray& content) {
  const QString path = QDir(folder).filePath(relative_path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return path;
}

QMap<QString, QByteArray> Files(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    QFile file(entries.next());
    // A file that cannot be opened is left out, so a missing key can mean unreadable as well as
    // absent.
    if (file.open(QIODevice::ReadOnly))
      files.insert(QDir(folder).relativeFilePath(file.fileName()), file.readAll());
  }
  return files;
}

}  // namespace korvo::test
