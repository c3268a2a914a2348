// The web app's own origin, korvo://app: the start page's folder served as
// the root of a secure origin, so a bundler's root-relative addresses
// (/assets/index-*.js) and a history router's routes (/settings) stay inside
// the app, and its storage lives under one name that does not depend on
// where the program is installed.
#pragma once

namespace korvo::cef {

inline constexpr char kAppScheme[] = "korvo";
inline constexpr char kAppHost[] = "app";
// The origin the web app's pages and their storage (local storage, IndexedDB)
// belong to. Pages of the start page's folder were file:// pages before.
inline constexpr char kAppOrigin[] = "korvo://app";
// The origin of a start page opened from its file, as the shell showed it
// before the app had an origin of its own: what pages stored is kept under
// it, and carried to kAppOrigin once (origin_storage_move.h).
inline constexpr char kStartPageOldOrigin[] = "file://";

// Tells the engine about the scheme: secure (a secure context, as https is),
// with a host (a real origin, so storage works), and allowed to load file://
// addresses its pages name, as the file:// start page could. Service workers
// are not allowed: Qt 6.4 gives the scheme no fetch() in them, so an active
// one that passes requests on would fail every load of the app, also after a
// restart. Before the engine starts (the first profile); once per process.
void RegisterAppScheme();

}  // namespace korvo::cef
