// The files of a LevelDB database, as the engine's local storage, session
// storage and IndexedDB keep them, read without opening the database: its
// logs (the write-ahead log and the MANIFEST share one record format) and
// the table files the MANIFEST names.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace korvo::cef {

// What a log's records say of it.
enum class LogCondition {
  kSound,
  // Whole records, then bytes that hold no whole record: a write the process
  // did not finish (a power cut, a disk that filled). The database reads as
  // it was before that write, but the engine appends to its logs, and what
  // it appends after the torn record is lost at every later start.
  kTornTail,
  // Writes cut short with whole ones after each: the disk filled and had
  // room again, and the engine went on appending after the failed writes.
  // The engine does not read past them; the rest of the log is sound.
  kFailedWrites,
  // Bytes that do not read back, with whole records after them.
  kDamaged,
};

struct LogScan {
  LogCondition condition = LogCondition::kSound;
  // Where the last whole record ends: the log's sound length.
  qint64 sound_length = 0;
};

// Reads a log's records.
LogScan ScanLog(const QByteArray& log);

// The logical records of a log that read back whole, in order, fragments
// joined; bytes that do not read back are passed over.
QList<QByteArray> WholeRecords(const QByteArray& log);

// A log of the records, written as LevelDB writes its logs.
QByteArray LogOf(const QList<QByteArray>& records);

// The record format's checksum: CRC-32C, masked as LevelDB stores it.
quint32 MaskedCrc32c(const QByteArray& data);

// What a database's MANIFEST says of it.
struct ManifestSummary {
  // Size of each live table file, by level and number.
  QHash<QPair<quint64, quint64>, quint64> live_tables;
  // Logs from this number on (and the previous log, when not 0) hold writes
  // that no table holds yet.
  quint64 log_number = 0;
  quint64 prev_log_number = 0;
  quint64 next_file_number = 0;
  quint64 last_sequence = 0;
};

// The summary of the MANIFEST that CURRENT names; none when either does not
// read back.
std::optional<ManifestSummary> ReadManifest(const QString& folder);

// Where the table file of that number is (".ldb", or the older ".sst").
QString TableFilePath(const QString& folder, quint64 number);

enum class DatabaseCondition { kSound, kDamaged };

// Whether the database in the folder can be opened as it is: its CURRENT
// names a MANIFEST that reads back, and every table file the MANIFEST lists
// is there, whole. Logs are scanned apart (ScanLog).
DatabaseCondition CheckDatabaseFiles(const QString& folder);

}  // namespace korvo::cef
