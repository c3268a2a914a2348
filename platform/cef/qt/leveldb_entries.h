// The live entries of a LevelDB database, read and added to without opening
// it: the engine's IndexedDB databases order their keys with a comparator
// of the engine's own ("idb_cmp1"), which no other LevelDB library has, and
// opening a database rewrites its files. Reads need no comparator; an added
// write is a new log, which the engine replays at its next open as its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace korvo::cef {

struct LevelDbEntry {
  QByteArray key;
  QByteArray value;
};

struct LevelDbEntries {
  // The live entries whose key starts with one of the prefixes asked for.
  QList<LevelDbEntry> entries;
  // The newest write's sequence number, in tables and logs.
  quint64 last_sequence = 0;
  // The lowest number that no file of the database has, nor the MANIFEST
  // has given out.
  quint64 free_file_number = 0;
};

// Each key's newest version in the MANIFEST's live tables and in the logs
// the engine replays, deletions hiding what they delete. None when any of
// them does not read back whole (checksums checked).
std::optional<LevelDbEntries> ReadLiveEntries(const QString& folder,
                                              const QList<QByteArray>& prefixes);

// One write batch, as LevelDB's logs hold it: its puts then its deletions.
QByteArray WriteBatch(quint64 sequence, const QList<LevelDbEntry>& puts,
                      const QList<QByteArray>& deletions);

// Adds the batch to the database read as `read`, as a new log numbered
// after all of its files and sequenced after its newest write, written
// whole or not at all. False when it could not be written.
bool AddWriteBatch(const QString& folder, const LevelDbEntries& read,
                   const QList<LevelDbEntry>& puts, const QList<QByteArray>& deletions);

}  // namespace korvo::cef
