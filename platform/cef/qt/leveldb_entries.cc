/*
 * Reads a LevelDB folder's newest entries straight from its files and adds a write as a new log.
 * ReadLiveEntries takes the manifest first, then passes the live tables and the replayed logs
 * through one NewestVersions, which settles by sequence number which version of a key counts. The
 * sequence and file number it returns are what AddWriteBatch builds on, so the folder must not
 * change between the two calls. One unreadable live table or replayed log fails the whole read.
 */
#include "qt/leveldb_entries.h"

#include <leveldb/env.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>
#include <leveldb/table.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <memory>

#include "qt/leveldb_files.h"

namespace korvo::cef {
namespace {

// A write batch's header: its first sequence number (8) and count (4).
constexpr int kBatchHeaderSize = 12;
// A table key ends in the write's sequence number and kind (8).
constexpr int kTagSize = 8;
// Stored as bytes on disk, in batches and in table tags, so the numbers are fixed by the format.
enum ValueType : quint8 { kTypeDeletion = 0, kTypeValue = 1 };

// A deletion is kept as a version too: dropped, it would let an older value read later count as
// live.
struct Version {
  quint64 sequence = 0;
  bool deleted = false;
  QByteArray value;
};

quint64 LittleEndian(const char* bytes, int size) {
  quint64 value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | quint8(bytes[i]);
  return value;
}

void AppendLittleEndian(QByteArray& out, quint64 value, int size) {
  for (int i = 0; i < size; ++i) out.append(char(value >> (8 * i)));
}

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes AC 02.
void AppendVarint(QByteArray& out, quint64 value) {
  while (value >= 0x80) {
    out.append(char(value | 0x80));
    value >>= 7;
  }
  out.append(char(value));
}

void AppendSlice(QByteArray& out, const QByteArray& data) {
  AppendVarint(out, quint64(data.size()));
  out.append(data);
}

// Keeps each asked-for key's newest version.
class NewestVersions {
 public:
  explicit NewestVersions(const QList<QByteArray>& prefixes) : prefixes_(prefixes) {}

  void Consider(const QByteArray& key, quint64 sequence, bool deleted, const QByteArray& value) {
    // Counted before the prefix filter, because a write added later must be newer than those of
    // keys nobody asked for.
    last_sequence_ = std::max(last_sequence_, sequence);
    if (!std::any_of(prefixes_.begin(), prefixes_.end(),
                     [&](const QByteArray& prefix) { return key.startsWith(prefix); }))
      return;
    auto found = versions_.find(key);
    // Sequence numbers decide, so tables and logs may come in any order; at equal numbers the
    // version already held stays.
    if (found == versions_.end() || found->sequence < sequence)
      versions_.insert(key, {sequence, deleted, deleted ? QByteArray() : value});
  }

  QList<LevelDbEntry> Live() const {
    QList<LevelDbEntry> entries;
    for (auto version = versions_.begin(); version != versions_.end(); ++version) {
      if (!version->deleted) entries.append({version.key(), version->value});
    }
    // The hash has no fixed order; sorting by bytes makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const LevelDbEntry& a, const LevelDbEntry& b) { return a.key < b.key; });
    return entries;
  }

  quint64 last_sequence() const { return last_sequence_; }

 private:
  const QList<QByteArray>& prefixes_;
  QHash<QByteArray, Version> versions_;
  quint64 last_sequence_ = 0;
};

// Reads LevelDB's varints and length-prefixed slices from a batch.
class BatchReader {
 public:
  explicit BatchReader(const QByteArray& data, qint64 position) : data_(data), at_(position) {}
  bool AtEnd() const { return at_ >= data_.size(); }
  std::optional<quint8> Byte() {
    if (AtEnd()) return std::nullopt;
    return quint8(data_[at_++]);
  }
  std::optional<QByteArray> Slice() {
    quint64 length = 0;
    for (int shift = 0;; shift += 7) {
      const std::optional<quint8> byte = Byte();
      // The tenth byte has shift 63; an eleventh is refused, since shifting a 64-bit value by 70
      // is undefined.
      if (!byte || shift > 63) return std::nullopt;
      length |= quint64(*byte & 0x7F) << shift;
      if (!(*byte & 0x80)) break;
    }
    // Compared with what is left, not added to the position, so a huge length cannot overflow.
    if (length > quint64(data_.size() - at_)) return std::nullopt;
    const QByteArray slice = data_.mid(at_, qint64(length));
    at_ += qint64(length);
    return slice;
  }

 private:
  const QByteArray& data_;
  qint64 at_;
};

// Entries take consecutive sequence numbers from the header's: with first 100 and count 3 they are
// 100, 101 and 102. On false, versions may already hold some of the batch, so the caller has to
// drop the whole result.
bool ReadBatch(const QByteArray& batch, NewestVersions& versions) {
  if (batch.size() < kBatchHeaderSize) return false;
  const quint64 first = LittleEndian(batch.constData(), 8);
  const quint64 count = LittleEndian(batch.constData() + 8, 4);
  BatchReader reader(batch, kBatchHeaderSize);
  quint64 read = 0;
  while (!reader.AtEnd()) {
    const std::optional<quint8> type = reader.Byte();
    const std::optional<QByteArray> key = reader.Slice();
    if (!type || !key || (*type != kTypeValue && *type != kTypeDeletion)) return false;
    std::optional<QByteArray> value;
    if (*type == kTypeValue && !(value = reader.Slice())) return false;
    versions.Consider(*key, first + read, *type == kTypeDeletion, value.value_or(QByteArray()));
    ++read;
  }
  return read == count;
}

bool ReadLog(const QString& path, NewestVersions& versions) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray log = file.readAll();
  // A write cut short is lost to the engine too.
  if (ScanLog(log).condition == LogCondition::kDamaged) return false;
  const QList<QByteArray> batches = WholeRecords(log);
  return std::all_of(batches.begin(), batches.end(),
                     [&](const QByteArray& batch) { return ReadBatch(batch, versions); });
}

bool ReadTable(const QString& path, quint64 size, NewestVersions& versions) {
  leveldb::Env* env = leveldb::Env::Default();
  leveldb::RandomAccessFile* raw_file = nullptr;
  if (!env->NewRandomAccessFile(QFile::encodeName(path).toStdString(), &raw_file).ok())
    return false;
  // Declared in the order file, table, iterator: destruction runs in reverse, and the table reads
  // through the file without owning it.
  const std::unique_ptr<leveldb::RandomAccessFile> file(raw_file);
  // Walking a table from its start compares no keys: the bytewise comparator
  // stands in for the engine's.
  leveldb::Options options;
  options.paranoid_checks = true;
  leveldb::Table* raw_table = nullptr;
  if (!leveldb::Table::Open(options, file.get(), size, &raw_table).ok()) return false;
  const std::unique_ptr<leveldb::Table> table(raw_table);
  leveldb::ReadOptions read_options;
  read_options.verify_checksums = true;
  read_options.fill_cache = false;
  const std::unique_ptr<leveldb::Iterator> entry(table->NewIterator(read_options));
  for (entry->SeekToFirst(); entry->Valid(); entry->Next()) {
    const leveldb::Slice internal_key = entry->key();
    if (internal_key.size() < kTagSize) return false;
    const size_t user_size = internal_key.size() - kTagSize;
    // The sequence number sits above the low kind byte: a value written at sequence 5 has tag
    // 0x0501.
    const quint64 tag = LittleEndian(internal_key.data() + user_size, kTagSize);
    const quint8 type = quint8(tag & 0xFF);
    if (type != kTypeValue && type != kTypeDeletion) return false;
    const leveldb::Slice value = entry->value();
    versions.Consider(QByteArray(internal_key.data(), qsizetype(user_size)), tag >> 8,
                      type == kTypeDeletion, QByteArray(value.data(), qsizetype(value.size())));
  }
  // The loop also stops at a read error, which the status tells apart from the table's end.
  return entry->status().ok();
}

}  // namespace

std::optional<LevelDbEntries> ReadLiveEntries(const QString& folder,
                                              const QList<QByteArray>& prefixes) {
  const std::optional<ManifestSummary> manifest = ReadManifest(folder);
  if (!manifest) return std::nullopt;
  NewestVersions versions(prefixes);
  for (auto table = manifest->live_tables.begin(); table != manifest->live_tables.end(); ++table) {
    if (!ReadTable(TableFilePath(folder, table.key().second), table.value(), versions))
      return std::nullopt;
  }
  LevelDbEntries read;
  read.free_file_number = manifest->next_file_number;
  static const QRegularExpression numbered(
      QStringLiteral("^(?:MANIFEST-)?([0-9]+)(\\.log|\\.ldb|\\.sst)?$"));
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    const QRegularExpressionMatch match = numbered.match(name);
    if (!match.hasMatch()) continue;
    const quint64 number = match.captured(1).toULongLong();
    // A numbered file counts even if it is a log not replayed: with 000015.ldb present and the
    // manifest at 14, the free number is 16.
    read.free_file_number = std::max(read.free_file_number, number + 1);
    // Older logs are already in tables; with log_number 12 and no previous log, 000011.log is
    // skipped and 000012.log read.
    const bool replayed = number >= manifest->log_number ||
                          (manifest->prev_log_number != 0 && number == manifest->prev_log_number);
    if (match.captured(2) == QLatin1String(".log") && replayed &&
        !ReadLog(QDir(folder).filePath(name), versions))
      return std::nullopt;
  }
  read.entries = versions.Live();
  // The manifest's number can lag behind writes that are still in logs.
  read.last_sequence = std::max(manifest->last_sequence, versions.last_sequence());
  return read;
}

// Entries are numbered in order: from sequence 41, two puts and a deletion become 41, 42 and 43. A
// key in both lists ends up deleted, its deletion being newer.
QByteArray WriteBatch(quint64 sequence, const QList<LevelDbEntry>& puts,
                      const QList<QByteArray>& deletions) {
  QByteArray batch;
  AppendLittleEndian(batch, sequence, 8);
  AppendLittleEndian(batch, quint64(puts.size() + deletions.size()), 4);
  for (const LevelDbEntry& put : puts) {
    batch.append(char(kTypeValue));
    AppendSlice(batch, put.key);
    AppendSlice(batch, put.value);
  }
  for (const QByteArray& key : deletions) {
    batch.append(char(kTypeDeletion));
    AppendSlice(batch, key);
  }
  return batch;
}

bool AddWriteBatch(const QString& folder, const LevelDbEntries& read,
                   const QList<LevelDbEntry>& puts, const QList<QByteArray>& deletions) {
  if (puts.isEmpty() && deletions.isEmpty()) return true;
  const QString path =
      QDir(folder).filePath(QString::asprintf("%06llu.log", read.free_file_number));
  // The commit below would replace a file of that name, so one that appeared since the read stops
  // the write.
  if (QFileInfo::exists(path)) return false;
  QSaveFile log(path);
  return log.open(QIODevice::WriteOnly) &&
         log.write(LogOf({WriteBatch(read.last_sequence + 1, puts, deletions)})) >= 0 &&
         log.commit();
}

}  // namespace korvo::cef
