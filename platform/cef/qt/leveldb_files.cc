#include "qt/leveldb_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <optional>

#include "qt/crc32c.h"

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

// Where the next whole record after position starts, if one does. Records
// never cross a block, so every later block starts with one; the rest of
// position's own block is searched byte by byte.
std::optional<qint64> NextWholeRecord(const QByteArray& log, qint64 position) {
  const qint64 next_block = (position / kBlockSize + 1) * kBlockSize;
  for (qint64 start = position + 1; start < std::min(next_block, log.size()); ++start) {
    if (RecordAt(log, start)) return start;
  }
  for (qint64 block = next_block; block < log.size(); block += kBlockSize) {
    if (RecordAt(log, block)) return block;
  }
  return std::nullopt;
}

// Whether the record at position is a write cut short with the next write
// right after what reached the file: the engine goes on appending after a
// write that failed on a full disk. Its header is whole and of the kind the
// log expects there, and it claims more than there is before the next record.
bool CutShortBefore(const QByteArray& log, qint64 position, qint64 next, bool in_fragments) {
  if (next < position + kHeaderSize) return false;
  const char* header = log.constData() + position;
  const qint64 length = quint8(header[4]) | qint64(quint8(header[5])) << 8;
  const quint8 type = quint8(header[6]);
  const bool expected = in_fragments ? type == kMiddleType || type == kLastType
                                     : type == kFullType || type == kFirstType;
  return expected && position % kBlockSize + kHeaderSize + length <= kBlockSize &&
         next < position + kHeaderSize + length;
}

// One step of a walk through a log's records.
struct LogStep {
  enum Kind { kRecord, kUnreadable, kEnd } kind = kEnd;
  qint64 position = 0;  // where the record, or the bytes that do not read, start
  PhysicalRecord record{};
  // After bytes that do not read: where the next whole record starts, if
  // one does.
  std::optional<qint64> next;
};

// Walks a log's physical records in order, as LevelDB's reader does: a
// block's last bytes that cannot hold a header and the zeros a writer left
// unused up to the next block are passed over; bytes that do not read are
// one step, and the walk goes on at the next whole record after them. Each
// byte is looked at a bounded number of times, whatever the log's length.
class LogWalker {
 public:
  explicit LogWalker(const QByteArray& log) : log_(log), last_nonzero_(LastNonzero(log)) {}

  LogStep Next() {
    while (position_ < log_.size()) {
      const qint64 left_in_block = kBlockSize - position_ % kBlockSize;
      if (left_in_block < kHeaderSize || UnusedToBlockEnd()) {
        position_ += left_in_block;
        continue;
      }
      LogStep step;
      step.position = position_;
      if (const std::optional<PhysicalRecord> record = RecordAt(log_, position_)) {
        step.kind = LogStep::kRecord;
        step.record = *record;
        position_ += kHeaderSize + record->length;
        return step;
      }
      step.kind = LogStep::kUnreadable;
      step.next = NextWholeRecord(log_, position_);
      position_ = step.next.value_or(log_.size());
      return step;
    }
    return LogStep{};
  }

 private:
  static qint64 LastNonzero(const QByteArray& log) {
    qint64 last = log.size() - 1;
    while (last >= 0 && log[last] == '\0') --last;
    return last;
  }

  // A header of zeros with more than zeros after it: space a writer left
  // unused. (Zeros to the end of the log are a write cut short: what the
  // engine appends after them would be skipped with them.)
  bool UnusedToBlockEnd() const {
    if (position_ > last_nonzero_ || log_.size() - position_ < kHeaderSize) return false;
    const char* header = log_.constData() + position_;
    return std::all_of(header, header + kHeaderSize, [](char byte) { return byte == '\0'; });
  }

  const QByteArray& log_;
  const qint64 last_nonzero_;
  qint64 position_ = 0;
};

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

// What the MANIFEST's edits leave: no value when an edit does not read.
std::optional<ManifestSummary> Summarize(const QList<QByteArray>& edits) {
  ManifestSummary summary;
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
        case kPrevLogNumber: {
          const std::optional<quint64> number = reader.Varint();
          if (!number) return std::nullopt;
          if (*tag == kLogNumber) summary.log_number = *number;
          if (*tag == kNextFileNumber) summary.next_file_number = *number;
          if (*tag == kLastSequence) summary.last_sequence = *number;
          if (*tag == kPrevLogNumber) summary.prev_log_number = *number;
          break;
        }
        case kCompactPointer:
          if (!reader.Varint() || !reader.SkipSlice()) return std::nullopt;
          break;
        case kDeletedFile: {
          const std::optional<quint64> level = reader.Varint();
          const std::optional<quint64> number = reader.Varint();
          if (!level || !number) return std::nullopt;
          summary.live_tables.remove({*level, *number});
          break;
        }
        case kNewFile: {
          const std::optional<quint64> level = reader.Varint();
          const std::optional<quint64> number = reader.Varint();
          const std::optional<quint64> size = reader.Varint();
          if (!level || !number || !size || !reader.SkipSlice() || !reader.SkipSlice())
            return std::nullopt;
          summary.live_tables.insert({*level, *number}, *size);
          break;
        }
        default:
          return std::nullopt;
      }
    }
  }
  return summary;
}

}  // namespace

quint32 MaskedCrc32c(const QByteArray& data) { return Mask(Crc32c(data.constData(), data.size())); }

QList<QByteArray> WholeRecords(const QByteArray& log) {
  QList<QByteArray> records;
  QByteArray fragments;
  bool in_fragments = false;
  LogWalker walker(log);
  for (LogStep step = walker.Next(); step.kind != LogStep::kEnd; step = walker.Next()) {
    if (step.kind == LogStep::kUnreadable) {
      in_fragments = false;
      continue;
    }
    const QByteArray data = log.mid(step.position + kHeaderSize, step.record.length);
    switch (step.record.type) {
      case kFullType:
        records.append(data);
        in_fragments = false;
        break;
      case kFirstType:
        fragments = data;
        in_fragments = true;
        break;
      case kMiddleType:
        if (in_fragments) fragments.append(data);
        break;
      case kLastType:
        if (in_fragments) records.append(fragments + data);
        in_fragments = false;
        break;
    }
  }
  return records;
}

QByteArray LogOf(const QList<QByteArray>& records) {
  QByteArray log;
  for (const QByteArray& record : records) {
    qint64 written = 0;
    do {
      qint64 left_in_block = kBlockSize - log.size() % kBlockSize;
      if (left_in_block < kHeaderSize) {
        log.append(QByteArray(left_in_block, '\0'));
        left_in_block = kBlockSize;
      }
      const qint64 length = std::min(record.size() - written, left_in_block - kHeaderSize);
      const bool first = written == 0;
      const bool last = written + length == record.size();
      const quint8 type = first && last ? kFullType
                          : first       ? kFirstType
                          : last        ? kLastType
                                        : kMiddleType;
      const QByteArray typed = char(type) + record.mid(written, length);
      const quint32 crc = MaskedCrc32c(typed);
      for (int shift = 0; shift < 32; shift += 8) log.append(char(crc >> shift));
      log.append(char(length & 0xFF)).append(char(length >> 8)).append(typed);
      written += length;
    } while (written < record.size());
  }
  return log;
}

LogScan ScanLog(const QByteArray& log) {
  LogScan scan;
  bool in_fragments = false;
  LogWalker walker(log);
  for (LogStep step = walker.Next(); step.kind != LogStep::kEnd; step = walker.Next()) {
    if (step.kind == LogStep::kUnreadable) {
      if (!step.next) {
        if (scan.condition == LogCondition::kSound) scan.condition = LogCondition::kTornTail;
        return scan;
      }
      if (!CutShortBefore(log, step.position, *step.next, in_fragments)) {
        scan.condition = LogCondition::kDamaged;
        return scan;
      }
      scan.condition = LogCondition::kFailedWrites;
      in_fragments = false;
      continue;
    }
    const bool follows = step.record.type == kMiddleType || step.record.type == kLastType;
    if (follows && !in_fragments) {
      scan.condition = LogCondition::kDamaged;
      return scan;
    }
    // A new write where a write's fragments broke off at a block's end.
    if (!follows && in_fragments) scan.condition = LogCondition::kFailedWrites;
    in_fragments = step.record.type == kFirstType || step.record.type == kMiddleType;
    if (!in_fragments) scan.sound_length = step.position + kHeaderSize + step.record.length;
  }
  if (in_fragments && scan.condition == LogCondition::kSound)
    scan.condition = LogCondition::kTornTail;
  return scan;
}

std::optional<ManifestSummary> ReadManifest(const QString& folder) {
  const QDir database(folder);
  QFile current(database.filePath(QStringLiteral("CURRENT")));
  if (!current.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray manifest_name = current.readAll();
  if (!manifest_name.startsWith("MANIFEST-") || !manifest_name.endsWith('\n')) return std::nullopt;
  QFile manifest(database.filePath(QString::fromLatin1(manifest_name.trimmed())));
  if (!manifest.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray manifest_log = manifest.readAll();
  if (ScanLog(manifest_log).condition == LogCondition::kDamaged) return std::nullopt;
  // Torn and failed edits are dropped, as the repair drops them.
  const QList<QByteArray> edits = WholeRecords(manifest_log);
  if (edits.isEmpty()) return std::nullopt;
  return Summarize(edits);
}

QString TableFilePath(const QString& folder, quint64 number) {
  const QDir database(folder);
  const QString ldb = database.filePath(QString::asprintf("%06llu.ldb", number));
  const QString sst = database.filePath(QString::asprintf("%06llu.sst", number));
  return QFileInfo::exists(ldb) || !QFileInfo::exists(sst) ? ldb : sst;
}

DatabaseCondition CheckDatabaseFiles(const QString& folder) {
  const std::optional<ManifestSummary> manifest = ReadManifest(folder);
  if (!manifest) return DatabaseCondition::kDamaged;
  for (auto table = manifest->live_tables.begin(); table != manifest->live_tables.end(); ++table) {
    const QFileInfo file(TableFilePath(folder, table.key().second));
    if (!file.exists() || quint64(file.size()) != table.value()) return DatabaseCondition::kDamaged;
  }
  return DatabaseCondition::kSound;
}

}  // namespace korvo::cef
