/*
 * Chooses a folder that can hold the profile and builds the web engine profile on it. MakeProfile
 * asks ProfileFolder, which puts the given path and then the fallback through the same
 * UsableProfileFolder check; an empty string means no folder at each step. Checking a candidate
 * also creates it, so a mere lookup can leave new folders on disk.
 */
#include "cef/qt/profile_setup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace korvo::cef {

namespace {

// The profile's name, and the name of its folder in the user's data folder.
constexpr char kProfileName[] = "korvo";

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
  // A profile constructed with a name can keep data on disk; one constructed without a name is off
  // the record.
  auto* profile = new QWebEngineProfile(QString(kProfileName));
  const QString folder = ProfileFolder(cache_path);
  if (!folder.isEmpty()) {
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
  } else if (!cache_path.isEmpty()) {
    qWarning("No writable profile folder for %s; using the default", qPrintable(cache_path));
  }
  if (!accept_language.isEmpty()) profile->setHttpAcceptLanguage(accept_language);
  QWebEngineSettings* settings = profile->settings();
  // Load errors are the load handler's to show.
  settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  return profile;
}

}  // namespace korvo::cef
