#include <QStandardPaths>

#include "win/shellapi.h"

std::wstring GetDownloadsFolderPath() {
  return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdWString();
}
