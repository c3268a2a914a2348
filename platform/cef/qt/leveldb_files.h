// The files of a LevelDB database, as the engine's local storage, session
// storage and IndexedDB keep them, read without opening the database: its
// logs (the write-ahead log and the MANIFEST share one record format) and
// the table files the MANIFEST names.
#pragma once

#include <QByteArray>
#include <QString>

namespace korvo::cef {

// What a log's records say of it.
enum class LogCondition {
  kSound,
  // Whole records up to a last one cut short: a write the process did not
  // finish. The database reads as it was before that write, but the engine
  // appends to its logs, and what it appends after the torn record is lost
  // at every later start.
  kTornTail,
  // A record that does not read back, with whole records after it.
  kDamaged,
};

struct LogScan {
  LogCondition condition = LogCondition::kSound;
  // Where the last whole record ends: the log's sound length.
  qint64 sound_length = 0;
};

// Reads a log's records.
LogScan ScanLog(const QByteArray& log);

// The record format's checksum: CRC-32C, masked as LevelDB stores it.
quint32 MaskedCrc32c(const QByteArray& data);

enum class DatabaseCondition { kSound, kDamaged };

// Whether the database in the folder can be opened as it is: its CURRENT
// names a MANIFEST that reads back, and every table file the MANIFEST lists
// is there, whole. Logs are scanned apart (ScanLog).
DatabaseCondition CheckDatabaseFiles(const QString& folder);

}  // namespace korvo::cef
