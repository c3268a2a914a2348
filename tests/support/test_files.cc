/*
 * Writes a test's file, creating its folders first because opening a file does not make them.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace korvo::test {

QString WriteFile(const QString& folder, const QString& relative_path, const QByteArray& content) {
  const QString path = QDir(folder).filePath(relative_path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // WriteOnly truncates, so earlier content is replaced.
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return path;
}

}  // namespace korvo::test
