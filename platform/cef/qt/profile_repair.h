// The profile's stores as a power cut or a full disk can leave them, made
// good before the engine opens them: a damaged store would otherwise take
// every later write and keep none.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace korvo::cef {

// Checks every LevelDB and SQLite database in the profile folder, told by its
// bytes or by its place among the engine's stores (store_places.h). A log whose
// last write was cut short loses that write and keeps the rest; a database
// that does not read back is moved aside, beside itself and named with the
// date ("leveldb.damaged-20261218-013000"), for recovery, and the engine
// makes it anew. Returns one line for each store made good.
QStringList RepairProfileStores(const QString& profile_folder, const QDateTime& now);

}  // namespace korvo::cef
