#include "cef/qt/profile_setup.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace korvo::cef {
QString UsableProfileFolder(const QString& cache_path) {
  if (cache_path.isEmpty() || !QDir().mkpath(cache_path)) return QString();
  const QFileInfo info(cache_path);
  return info.isDir() && info.isWritable() ? cache_path : QString();
}

QWebEngineProfile* MakeProfile(const QString& cache_path, const QString& accept_language) {
  auto* profile = new QWebEngineProfile(QStringLiteral("korvo"));
  const QString folder = UsableProfileFolder(cache_path);
  if (!folder.isEmpty()) {
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(QDir(folder).filePath(QStringLiteral("Cache")));
  } else if (!cache_path.isEmpty()) {
    qWarning("Profile folder %s is not writable; using the default", qPrintable(cache_path));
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
