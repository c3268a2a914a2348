// Files a test writes for the program to read.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvo::test {

// Writes the file at folder/relative_path, making the folders on the way, and
// returns its path.
QString WriteFile(const QString& folder, const QString& relative_path, const QByteArray& content);

}  // namespace korvo::test
