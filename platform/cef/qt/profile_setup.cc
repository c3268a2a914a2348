#include "qt/profile_setup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <cstdio>

#include "qt/app_origin.h"
#include "qt/origin_storage_move.h"
#include "qt/profile_repair.h"

namespace korvo::cef {
namespace {

// The profile's name, and the name of its folder in the user's data folder.
constexpr char kProfileName[] = "korvo";
// The HTTP cache's limit.
constexpr int kHttpCacheMaximumBytes = 32 * 1024 * 1024;

// Qt makes a named profile in a place of its own below the user's data
// folder and has the engine write its preferences there, before the profile
// can be given its folder. While it is made, the user's data folder is taken
// to be inside the profile's folder, so that all of the profile is in one
// place.
QWebEngineProfile* MakeProfileInside(const QString& folder) {
  constexpr char kDataHome[] = "XDG_DATA_HOME";
  const bool had_data_home = qEnvironmentVariableIsSet(kDataHome);
  const QByteArray data_home = qgetenv(kDataHome);
  if (!folder.isEmpty()) qputenv(kDataHome, QFile::encodeName(QDir(folder).filePath("Engine")));
  auto* profile = new QWebEngineProfile(QString(kProfileName));
  if (had_data_home)
    qputenv(kDataHome, data_home);
  else
    qunsetenv(kDataHome);
  return profile;
}

}  // namespace

QString UsableProfileFolder(const QString& cache_path) {
  if (cache_path.isEmpty() || !QDir().mkpath(cache_path)) return QString();
  const QFileInfo info(cache_path);
  return info.isDir() && info.isWritable() ? cache_path : QString();
}

QString ProfileFolder(const QString& cache_path) {
  if (cache_path.isEmpty()) return QString();
  const QString own = UsableProfileFolder(cache_path);
  if (!own.isEmpty()) return own;
  const QString user_data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (user_data.isEmpty()) return QString();
  // cleanPath drops a trailing slash, which would make fileName() empty: "/opt/app/data/" gives
  // "data", so the fallback ends in "korvo/data".
  const QString name = QFileInfo(QDir::cleanPath(cache_path)).fileName();
  return UsableProfileFolder(QDir(user_data).filePath(QString(kProfileName) + "/" + name));
}

QWebEngineProfile* MakeProfile(const QString& cache_path, const QString& accept_language) {
  const QString folder = ProfileFolder(cache_path);
  // Before the engine opens them; what is carried is checked first.
  if (!folder.isEmpty()) {
    QStringList lines = RepairProfileStores(folder, QDateTime::currentDateTime());
    lines += CarryStorageToOrigin(folder, kStartPageOldOrigin, kAppOrigin);
    for (const QString& line : lines) std::fprintf(stderr, "%s\n", qPrintable(line));
  }
  auto* profile = MakeProfileInside(folder);
  if (!folder.isEmpty()) {
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
  } else if (!cache_path.isEmpty()) {
    qWarning("No writable profile folder for %s; using the default", qPrintable(cache_path));
  }
  if (!accept_language.isEmpty()) profile->setHttpAcceptLanguage(accept_language);
  // A kiosk runs for weeks: the HTTP cache keeps to a fixed size.
  profile->setHttpCacheMaximumSize(kHttpCacheMaximumBytes);
  QWebEngineSettings* settings = profile->settings();
  // Load errors are the load handler's to show.
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  return profile;
}

}  // namespace korvo::cef
