// The user's downloads folder, as the desktop's XDG settings name it.
#include <QDir>
#include <QStandardPaths>

#include "win/shellapi.h"

std::wstring GetDownloadsFolderPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  // A save dialog proposing a folder that is not there opens in the working
  // folder instead.
  QDir().mkpath(folder);
  return folder.toStdWString();
}
