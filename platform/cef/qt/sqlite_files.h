// The engine's SQLite databases (cookies, history, icons ...), checked
// without the engine.
#pragma once

#include <QString>

namespace korvo::cef {

// Whether the file starts as an SQLite database does.
bool IsSqliteDatabase(const QString& path);

// Whether the database opens and passes SQLite's own quick check. A journal
// a write left behind is rolled back first, as the engine would.
bool SqliteDatabaseIsSound(const QString& path);

}  // namespace korvo::cef
