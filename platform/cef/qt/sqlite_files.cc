/*
 * Tests a file cheaply by its first bytes, or thoroughly by having SQLite open it.
 */
#include "qt/sqlite_files.h"

#include <sqlite3.h>

#include <QFile>

namespace korvo::cef {

bool IsSqliteDatabase(const QString& path) {
  QFile file(path);
  // The 16 bytes include the literal's closing zero; a shorter file compares unequal.
  return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

bool SqliteDatabaseIsSound(const QString& path) {
  sqlite3* database = nullptr;
  bool sound = false;
  // No URI, no file made: only what is there is opened.
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READWRITE,
                      nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      sound = verdict && QByteArray(verdict) == "ok";
    }
    // Must precede the close, which SQLite refuses while a statement is live.
    sqlite3_finalize(check);
  }
  // A failed open can still leave a handle to release.
  sqlite3_close(database);
  return sound;
}

}  // namespace korvo::cef
