// The one persistent profile every browser shares. Chromium in
// single-process mode allows only one profile per process.
#pragma once

#include <QString>

class QWebEngineProfile;

namespace korvo::cef {

// A profile named "korvo" keeping cookies, storage and cache under
// cache_path (the cache in its "Cache" folder). A folder that cannot be
// made or written is left out and Qt's own place for the profile is used.
// The caller owns the profile.
// The folder to keep the profile in: cache_path, made when missing, if it is
// a writable folder; else empty (Qt's own place).
QString UsableProfileFolder(const QString& cache_path);

QWebEngineProfile* MakeProfile(const QString& cache_path, const QString& accept_language);

}  // namespace korvo::cef
