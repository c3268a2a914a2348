// The user's downloads folder, as the desktop's XDG settings name it.
#include <QStandardPaths>

#include "win/shellapi.h"

std::wstring GetDownloadsFolderPath() {
  return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdWString();
}
