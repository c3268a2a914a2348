// Where the engine (Qt WebEngine 6.4, Chromium 102) keeps its databases in a
// persistent profile, as it names them. A store is told by its place as well
// as by its bytes: a file whose header is gone is still a database the engine
// opens, and one it cannot read takes the page's writes and keeps none.
#pragma once

#include <QString>

namespace korvo::cef {

// Whether the engine opens the file at this path, relative to the profile
// folder, as an SQLite database.
bool IsSqliteStorePlace(const QString& relative_path);

// Whether the engine keeps a LevelDB database in the folder at this path,
// relative to the profile folder.
bool IsLevelDbStorePlace(const QString& relative_path);

}  // namespace korvo::cef
