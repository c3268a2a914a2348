#include "qt/leveldb_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <array>
#include <optional>

namespace korvo::cef {
namespace {

// A log is a run of 32 KiB blocks; a record never crosses one, and a block's
// last bytes that cannot hold a header are zeros.
constexpr qint64 kBlockSize = 32768;
// Checksum (4), length (2), type (1).
constexpr qint64 kHeaderSize = 7;
enum RecordType : quint8 {
  kZeroType = 0,
  kFullType = 1,
  kFirstType = 2,
  kMiddleType = 3,
  kLastType = 4
};

const std::array<quint32, 256>& Crc32cTable() {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> entries{};
    for (quint32 i = 0; i < 256; ++i) {
      quint32 crc = i;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0x82F63B78u : 0);
      entries[i] = crc;
    }
    return entries;
  }();
  return table;
}

quint32 Crc32c(const char* data, qint64 size) {
  quint32 crc = 0xFFFFFFFFu;
  for (qint64 i = 0; i < size; ++i)
    crc = Crc32cTable()[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

quint32 Mask(quint32 crc) { return ((crc >> 15) | (crc << 17)) + 0xA282EAD8u; }

quint32 LittleEndian32(const char* bytes) {
  return quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 |
         quint32(quint8(bytes[2])) << 16 | quint32(quint8(bytes[3])) << 24;
}

struct PhysicalRecord {
  quint8 type;
  qint64 length;  // of its data
};

// The record whose header starts at position, if it is one: whole, within
// its block and with its checksum right.
std::optional<PhysicalRecord> RecordAt(const QByteArray& log, qint64 position) {
  if (log.size() - position < kHeaderSize) return std::nullopt;
  const char* header = log.constData() + position;
  const qint64 length = quint8(header[4]) | qint64(quint8(header[5])) << 8;
  const quint8 type = quint8(header[6]);
  if (type < kFullType || type > kLastType) return std::nullopt;
  if (position + kHeaderSize + length > log.size()) return std::nullopt;
  if (position % kBlockSize + kHeaderSize + length > kBlockSize) return std::nullopt;
  const quint32 stored = LittleEndian32(header);
  if (Mask(Crc32c(header + 6, 1 + length)) != stored) return std::nullopt;
  return PhysicalRecord{type, length};
}

// Where a record does not read back. A write cut short leaves the log's end
// there: a header or a record running to or past the end, or zeros. Anything
// else is damage, with whatever followed lost from sight.
LogCondition ConditionAtBadRecord(const QByteArray& log, qint64 position) {
  const qint64 remaining = log.size() - position;
  if (remaining < kHeaderSize || log.mid(position).count('\0') == remaining)
    return LogCondition::kTornTail;
  const char* header = log.constData() + position;
  const qint64 length = quint8(header[4]) | qint64(quint8(header[5])) << 8;
  const quint8 type = quint8(header[6]);
  if (type < kFullType || type > kLastType) return LogCondition::kDamaged;
  return kHeaderSize + length >= remaining ? LogCondition::kTornTail : LogCondition::kDamaged;
}

// The logical records of a sound log (ScanLog), fragments joined.
QList<QByteArray> RecordsOf(const QByteArray& log) {
  QList<QByteArray> records;
  QByteArray pending;
  for (qint64 position = 0; position < log.size();) {
    const qint64 left_in_block = kBlockSize - position % kBlockSize;
    const std::optional<PhysicalRecord> record = RecordAt(log, position);
    if (left_in_block < kHeaderSize || !record) {
      position += left_in_block;
      continue;
    }
    pending.append(log.mid(position + kHeaderSize, record->length));
    if (record->type == kFullType || record->type == kLastType) {
      records.append(pending);
      pending.clear();
    }
    position += kHeaderSize + record->length;
  }
  return records;
}

// Reads LevelDB's varints and length-prefixed slices from a record.
class FieldReader {
 public:
  explicit FieldReader(const QByteArray& data) : data_(data) {}
  bool AtEnd() const { return position_ >= data_.size(); }

  std::optional<quint64> Varint() {
    quint64 value = 0;
    for (int shift = 0; shift <= 63 && position_ < data_.size(); shift += 7) {
      const quint8 byte = quint8(data_[position_++]);
      value |= quint64(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
  }

  bool SkipSlice() {
    const std::optional<quint64> length = Varint();
    if (!length || *length > quint64(data_.size() - position_)) return false;
    position_ += qint64(*length);
    return true;
  }

 private:
  const QByteArray& data_;
  qint64 position_ = 0;
};

// The MANIFEST's record tags (VersionEdit).
enum Tag : quint64 {
  kComparator = 1,
  kLogNumber = 2,
  kNextFileNumber = 3,
  kLastSequence = 4,
  kCompactPointer = 5,
  kDeletedFile = 6,
  kNewFile = 7,
  kPrevLogNumber = 9,
};

// The table files the MANIFEST's edits leave live, by level and number; no
// value when an edit does not read.
std::optional<QHash<QPair<quint64, quint64>, quint64>> LiveTables(const QList<QByteArray>& edits) {
  QHash<QPair<quint64, quint64>, quint64> live;
  for (const QByteArray& edit : edits) {
    FieldReader reader(edit);
    while (!reader.AtEnd()) {
      const std::optional<quint64> tag = reader.Varint();
      if (!tag) return std::nullopt;
      switch (*tag) {
        case kComparator:
          if (!reader.SkipSlice()) return std::nullopt;
          break;
        case kLogNumber:
        case kNextFileNumber:
        case kLastSequence:
        case kPrevLogNumber:
          if (!reader.Varint()) return std::nullopt;
          break;
        case kCompactPointer:
          if (!reader.Varint() || !reader.SkipSlice()) return std::nullopt;
          break;
        case kDeletedFile: {
          const std::optional<quint64> level = reader.Varint();
          const std::optional<quint64> number = reader.Varint();
          if (!level || !number) return std::nullopt;
          live.remove({*level, *number});
          break;
        }
        case kNewFile: {
          const std::optional<quint64> level = reader.Varint();
          const std::optional<quint64> number = reader.Varint();
          const std::optional<quint64> size = reader.Varint();
          if (!level || !number || !size || !reader.SkipSlice() || !reader.SkipSlice())
            return std::nullopt;
          live.insert({*level, *number}, *size);
          break;
        }
        default:
          return std::nullopt;
      }
    }
  }
  return live;
}

bool TableFileIsWhole(const QDir& folder, quint64 number, quint64 size) {
  for (const char* suffix : {".ldb", ".sst"}) {
    const QFileInfo table(folder.filePath(QString::asprintf("%06llu%s", number, suffix)));
    if (table.exists()) return quint64(table.size()) == size;
  }
  return false;
}

}  // namespace

quint32 MaskedCrc32c(const QByteArray& data) { return Mask(Crc32c(data.constData(), data.size())); }

LogScan ScanLog(const QByteArray& log) {
  LogScan scan;
  bool in_fragments = false;
  for (qint64 position = 0; position < log.size();) {
    const qint64 left_in_block = kBlockSize - position % kBlockSize;
    if (left_in_block < kHeaderSize) {
      position += left_in_block;
      continue;
    }
    // Zeros up to the next block: space a writer left unused. (Zeros to the
    // end of the log are a write cut short: what the engine appends after
    // them would be skipped with them.)
    const bool zeros_to_the_end = log.mid(position).count('\0') == log.size() - position;
    if (!zeros_to_the_end && log.size() - position >= kHeaderSize &&
        log.mid(position, kHeaderSize) == QByteArray(kHeaderSize, '\0')) {
      position += left_in_block;
      continue;
    }
    const std::optional<PhysicalRecord> record = RecordAt(log, position);
    if (!record) {
      scan.condition = ConditionAtBadRecord(log, position);
      return scan;
    }
    const bool follows = record->type == kMiddleType || record->type == kLastType;
    if (follows != in_fragments) {
      scan.condition = LogCondition::kDamaged;
      return scan;
    }
    position += kHeaderSize + record->length;
    in_fragments = record->type == kFirstType || record->type == kMiddleType;
    if (!in_fragments) scan.sound_length = position;
  }
  if (in_fragments) scan.condition = LogCondition::kTornTail;
  return scan;
}

DatabaseCondition CheckDatabaseFiles(const QString& folder) {
  const QDir database(folder);
  QFile current(database.filePath(QStringLiteral("CURRENT")));
  if (!current.open(QIODevice::ReadOnly)) return DatabaseCondition::kDamaged;
  const QByteArray manifest_name = current.readAll();
  if (!manifest_name.startsWith("MANIFEST-") || !manifest_name.endsWith('\n'))
    return DatabaseCondition::kDamaged;
  QFile manifest(database.filePath(QString::fromLatin1(manifest_name.trimmed())));
  if (!manifest.open(QIODevice::ReadOnly)) return DatabaseCondition::kDamaged;
  QByteArray manifest_log = manifest.readAll();
  const LogScan scan = ScanLog(manifest_log);
  if (scan.condition == LogCondition::kDamaged) return DatabaseCondition::kDamaged;
  // A torn last edit is dropped, as the engine drops it.
  manifest_log.truncate(scan.sound_length);
  const QList<QByteArray> edits = RecordsOf(manifest_log);
  if (edits.isEmpty()) return DatabaseCondition::kDamaged;
  const auto live = LiveTables(edits);
  if (!live) return DatabaseCondition::kDamaged;
  for (auto table = live->begin(); table != live->end(); ++table) {
    if (!TableFileIsWhole(database, table.key().second, table.value()))
      return DatabaseCondition::kDamaged;
  }
  return DatabaseCondition::kSound;
}

}  // namespace korvo::cef
