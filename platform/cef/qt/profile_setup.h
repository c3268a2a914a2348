// The engine's one persistent profile: where it is kept, its stores checked
// before the engine opens them, and the settings every page of it shares.
#pragma once

#include <QString>

class QWebEngineProfile;

namespace korvo::cef {

// cache_path, made when missing, if it is a writable folder; else empty.
QString UsableProfileFolder(const QString& cache_path);

// The folder to keep the profile in: cache_path when usable (a program run
// from its own folder, such as the build folder); else the folder of the same
// name in the user's data folder, $XDG_DATA_HOME/korvo/ (an installed
// program's folder is not the user's to write); else empty (Qt's own place).
QString ProfileFolder(const QString& cache_path);

// A profile named "korvo" keeping cookies, storage and cache in
// ProfileFolder(cache_path), the cache in its "Cache" folder, its damaged
// stores set aside first and what pages stored under the start page's old
// origin carried to the app's own (app_origin.h).
// Chromium in single-process mode allows only one profile per process. The
// caller owns the profile.
QWebEngineProfile* MakeProfile(const QString& cache_path, const QString& accept_language);

}  // namespace korvo::cef
