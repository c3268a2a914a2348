// Files a test writes for the program to read, and reads back after it.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace korvo::test {

// Writes the file at folder/relative_path, making the folders on the way, and
// returns its path.
QString WriteFile(const QString& folder, const QString& relative_path, const QByteArray& content);

// Every file below the folder, hidden ones too, by its path relative to it.
QMap<QString, QByteArray> Files(const QString& folder);

}  // namespace korvo::test
