#include "qt/profile_repair.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>

#include "qt/leveldb_files.h"

namespace {

using korvo::cef::CheckDatabaseFiles;
using korvo::cef::DatabaseCondition;
using korvo::cef::LogCondition;
using korvo::cef::LogOf;
using korvo::cef::MaskedCrc32c;
using korvo::cef::RepairProfileStores;
using korvo::cef::ScanLog;
using korvo::cef::WholeRecords;

constexpr int kBlock = 32768;

// Writes records as LevelDB's log writer does: 7-byte headers, fragments
// across 32 KiB blocks, zeros where a block has no room for a header.
class LogWriter {
 public:
  // Returns where the record ends.
  int Add(const QByteArray& record) {
    QByteArray rest = record;
    bool first = true;
    do {
      int left = kBlock - log_.size() % kBlock;
      if (left < 7) {
        log_.append(QByteArray(left, '\0'));
        left = kBlock;
      }
      const QByteArray piece = rest.left(left - 7);
      rest.remove(0, piece.size());
      const char type = rest.isEmpty() ? (first ? 1 : 4) : (first ? 2 : 3);
      const QByteArray typed = QByteArray(1, type) + piece;
      const quint32 crc = MaskedCrc32c(typed);
      for (int shift = 0; shift < 32; shift += 8) log_.append(char(crc >> shift));
      log_.append(char(piece.size() & 0xFF)).append(char(piece.size() >> 8)).append(typed);
      first = false;
    } while (!rest.isEmpty());
    return int(log_.size());
  }
  const QByteArray& log() const { return log_; }

 private:
  QByteArray log_;
};

QByteArray Varint(quint64 value) {
  QByteArray bytes;
  while (value >= 0x80) {
    bytes.append(char(value | 0x80));
    value >>= 7;
  }
  return bytes.append(char(value));
}

QByteArray Slice(const QByteArray& data) { return Varint(quint64(data.size())) + data; }

// A MANIFEST edit naming the comparator and one table file of level 0.
QByteArray EditAddingTable(quint64 number, quint64 size) {
  return Varint(1) + Slice("leveldb.BytewiseComparator") + Varint(7) + Varint(0) + Varint(number) +
         Varint(size) + Slice("a") + Slice("z");
}

void Write(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database folder: CURRENT, its MANIFEST naming table 5 of 10 bytes, the
// table, and a log with two records.
void WriteDatabase(const QString& folder) {
  Write(folder + "/CURRENT", "MANIFEST-000002\n");
  LogWriter manifest;
  manifest.Add(EditAddingTable(5, 10));
  Write(folder + "/MANIFEST-000002", manifest.log());
  Write(folder + "/000005.ldb", QByteArray(10, 't'));
  LogWriter log;
  log.Add("first");
  log.Add("second");
  Write(folder + "/000003.log", log.log());
}

// What a log's bytes say of it, for logs cut and damaged as a power cut or a
// full disk leave them.
TEST(LevelDbLogTest, TellsSoundTornAndDamagedLogs) {
  LogWriter short_log;
  const int first_end = short_log.Add("first");
  const int second_end = short_log.Add("second record");
  const QByteArray whole = short_log.log();
  LogWriter long_log;
  const int small_end = long_log.Add("small");
  // Three blocks' worth in one record, fragments and all.
  long_log.Add(QByteArray(3 * kBlock, 'b'));
  long_log.Add("after");
  QByteArray flipped_early = long_log.log();
  flipped_early[10] = char(flipped_early[10] ^ 0x40);

  const struct {
    const char* name;
    QByteArray log;
    LogCondition condition;
    qint64 sound_length;
  } cases[] = {
      {"empty", QByteArray(), LogCondition::kSound, 0},
      {"whole", whole, LogCondition::kSound, second_end},
      {"whole across blocks", long_log.log(), LogCondition::kSound, long_log.log().size()},
      {"cut in the last record", whole.left(second_end - 3), LogCondition::kTornTail, first_end},
      {"cut in a header", whole.left(first_end + 4), LogCondition::kTornTail, first_end},
      {"cut between fragments", long_log.log().left(kBlock + 100), LogCondition::kTornTail,
       small_end},
      {"zeros after the last record", whole + QByteArray(20, '\0'), LogCondition::kTornTail,
       second_end},
      {"last record garbled", whole.left(second_end - 2) + "xx", LogCondition::kTornTail,
       first_end},
      {"garbled with whole records after it", flipped_early, LogCondition::kDamaged, 0},
      {"last record overwritten",
       whole.left(first_end) + QByteArray(8, '\x5a') + whole.mid(first_end + 8),
       LogCondition::kTornTail, first_end},
      {"overwritten in the middle",
       whole.left(first_end) + QByteArray(8, '\x5a') + whole.mid(first_end + 8) + whole,
       LogCondition::kDamaged, first_end},
      // A disk that filled in a long write: its later blocks' headers never
      // reached the file.
      {"full disk in a long write", long_log.log().left(kBlock) + QByteArray(2 * kBlock, '.'),
       LogCondition::kTornTail, small_end},
  };
  for (const auto& c : cases) {
    const korvo::cef::LogScan scan = ScanLog(c.log);
    EXPECT_EQ(scan.condition, c.condition) << c.name;
    EXPECT_EQ(scan.sound_length, c.sound_length) << c.name;
  }
}

// A write that failed on a full disk leaves part of its record, and the
// engine goes on appending after it: the records around it are kept.
TEST(LevelDbLogTest, WholeRecordsPassOverWhatDoesNotReadBack) {
  const QByteArray big(2 * kBlock, 'b');
  LogWriter failed;
  failed.Add("before");
  const int torn_at = int(failed.log().size());
  failed.Add(big);
  LogWriter after;
  after.Add("after");
  // The failed write reached the file up to a page; the next one follows it.
  const QByteArray full_disk = failed.log().left(4096) + after.log();
  QByteArray garbled_fragment = failed.log() + after.log();
  garbled_fragment[kBlock + 100] = char(garbled_fragment[kBlock + 100] ^ 1);

  const struct {
    const char* name;
    QByteArray log;
    QList<QByteArray> records;
  } cases[] = {
      {"sound across blocks", failed.log() + after.log(), {"before", big, "after"}},
      {"failed write on a full disk", full_disk, {"before", "after"}},
      {"a fragment garbled", garbled_fragment, {"before", "after"}},
      {"a fragment without its first", failed.log().mid(kBlock), {}},
      {"cut in a fragment", failed.log().left(torn_at + 100), {"before"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WholeRecords(c.log), c.records) << c.name;
    // Written again, they make a sound log of the same records.
    const QByteArray rewritten = LogOf(WholeRecords(c.log));
    EXPECT_EQ(ScanLog(rewritten).condition, LogCondition::kSound) << c.name;
    EXPECT_EQ(WholeRecords(rewritten), c.records) << c.name;
  }
  EXPECT_EQ(ScanLog(full_disk).condition, LogCondition::kFailedWrites);
  EXPECT_EQ(ScanLog(garbled_fragment).condition, LogCondition::kDamaged);
  EXPECT_EQ(LogOf({"before", big, "after"}), failed.log() + after.log());
}

// A profile used for days holds a log of tens of thousands of small writes,
// scanned at every start: eight times the records take about eight times as
// long, not sixty-four (the best of a few runs each, so a busy machine
// cannot make it fail).
TEST(LevelDbLogTest, ScanTimeGrowsWithTheLogsLength) {
  const auto log_of = [](int records) {
    LogWriter writer;
    for (int i = 0; i < records; ++i)
      writer.Add("key-" + QByteArray::number(i) + QByteArray(140, 'v'));
    return writer.log();
  };
  const auto best_scan_ns = [](const QByteArray& log) {
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 5; ++run) {
      QElapsedTimer timer;
      timer.start();
      const korvo::cef::LogScan scan = ScanLog(log);
      const QList<QByteArray> records = WholeRecords(log);
      best = std::min(best, timer.nsecsElapsed());
      EXPECT_EQ(scan.condition, LogCondition::kSound);
      EXPECT_FALSE(records.isEmpty());
    }
    return best;
  };
  const qint64 small = best_scan_ns(log_of(4000));
  const qint64 large = best_scan_ns(log_of(32000));
  EXPECT_LT(double(large) / double(small), 20.0) << small << " ns, then " << large << " ns";
}

// A database opens only if CURRENT names a MANIFEST that reads back and every
// table file it lists is there, whole.
TEST(LevelDbFilesTest, FindsWhatKeepsADatabaseFromOpening) {
  const struct {
    const char* name;
    void (*damage)(const QString& folder);
    DatabaseCondition condition;
  } cases[] = {
      {"as written", [](const QString&) {}, DatabaseCondition::kSound},
      {"CURRENT gone", [](const QString& f) { QFile::remove(f + "/CURRENT"); },
       DatabaseCondition::kDamaged},
      {"CURRENT empty", [](const QString& f) { Write(f + "/CURRENT", ""); },
       DatabaseCondition::kDamaged},
      {"MANIFEST gone", [](const QString& f) { QFile::remove(f + "/MANIFEST-000002"); },
       DatabaseCondition::kDamaged},
      {"MANIFEST overwritten",
       [](const QString& f) { Write(f + "/MANIFEST-000002", QByteArray(200, 'x')); },
       DatabaseCondition::kDamaged},
      {"table gone", [](const QString& f) { QFile::remove(f + "/000005.ldb"); },
       DatabaseCondition::kDamaged},
      {"table cut short", [](const QString& f) { QFile::resize(f + "/000005.ldb", 4); },
       DatabaseCondition::kDamaged},
  };
  for (const auto& c : cases) {
    QTemporaryDir folder;
    WriteDatabase(folder.path());
    c.damage(folder.path());
    EXPECT_EQ(CheckDatabaseFiles(folder.path()), c.condition) << c.name;
  }
}

void WriteSqliteDatabase(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &database), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database,
                         "CREATE TABLE cookies (name TEXT, value TEXT);"
                         "INSERT INTO cookies VALUES ('a', 'b');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
}

// Damaged stores are set aside, dated, and said so in a line each; a log cut
// in its last write loses only that write; sound stores and caches are left
// as they are.
TEST(ProfileRepairTest, SetsAsideWhatIsDamagedAndKeepsTheRest) {
  QTemporaryDir profile;
  const QString root = profile.path();
  WriteDatabase(root + "/Local Storage/leveldb");
  WriteDatabase(root + "/IndexedDB/file__0.indexeddb.leveldb");
  WriteDatabase(root + "/Session Storage");
  WriteSqliteDatabase(root + "/Cookies");
  WriteSqliteDatabase(root + "/History");
  // Damage: a local storage log cut in its last record, a session storage
  // log with a write that failed on a full disk before another, an IndexedDB
  // table lost, the cookie database's pages overwritten.
  const qint64 log_size = QFileInfo(root + "/Local Storage/leveldb/000003.log").size();
  QFile::resize(root + "/Local Storage/leveldb/000003.log", log_size - 3);
  LogWriter session_log;
  session_log.Add("kept");
  session_log.Add(QByteArray(kBlock, 'f'));
  LogWriter later;
  later.Add("later");
  Write(root + "/Session Storage/000003.log", session_log.log().left(4096) + later.log());
  QFile::remove(root + "/IndexedDB/file__0.indexeddb.leveldb/000005.ldb");
  {
    QFile cookies(root + "/Cookies");
    ASSERT_TRUE(cookies.open(QIODevice::ReadWrite));
    cookies.seek(100);
    cookies.write(QByteArray(cookies.size() - 100, '\x5a'));
  }
  // A cache holding what looks damaged is not the repair's.
  Write(root + "/Cache/Cache_Data/CURRENT", "garbage");

  const QStringList lines =
      RepairProfileStores(root, QDateTime(QDate(2026, 12, 18), QTime(1, 30, 0)));

  EXPECT_EQ(lines.join('\n').toStdString(),
            "korvo: Session Storage/000003.log: writes that failed were dropped, the later ones "
            "kept; the log as it was is kept as 000003.log.damaged-20261218-013000\n"
            "korvo: IndexedDB/file__0.indexeddb.leveldb was damaged: kept as "
            "file__0.indexeddb.leveldb.damaged-20261218-013000, made anew\n"
            "korvo: Local Storage/leveldb/000003.log: a write cut short was dropped\n"
            "korvo: Cookies was damaged: kept as Cookies.damaged-20261218-013000, made anew");
  // The torn write went; the whole one before it is still there.
  EXPECT_EQ(ScanLog(ReadAll(root + "/Local Storage/leveldb/000003.log")).condition,
            LogCondition::kSound);
  EXPECT_TRUE(QFileInfo::exists(root + "/Local Storage/leveldb/CURRENT"));
  EXPECT_FALSE(QFileInfo::exists(root + "/IndexedDB/file__0.indexeddb.leveldb"));
  EXPECT_TRUE(QFileInfo::exists(
      root + "/IndexedDB/file__0.indexeddb.leveldb.damaged-20261218-013000/MANIFEST-000002"));
  EXPECT_FALSE(QFileInfo::exists(root + "/Cookies"));
  EXPECT_TRUE(QFileInfo::exists(root + "/Cookies.damaged-20261218-013000"));
  EXPECT_TRUE(QFileInfo::exists(root + "/History"));
  EXPECT_EQ(WholeRecords(ReadAll(root + "/Session Storage/000003.log")),
            QList<QByteArray>({"kept", "later"}));
  EXPECT_EQ(ScanLog(ReadAll(root + "/Session Storage/000003.log")).condition, LogCondition::kSound);
  EXPECT_TRUE(QFileInfo::exists(root + "/Session Storage/000003.log.damaged-20261218-013000"));
  EXPECT_TRUE(QFileInfo::exists(root + "/Cache/Cache_Data/CURRENT"));
  // Made good once: a second start finds nothing to say.
  EXPECT_EQ(RepairProfileStores(root, QDateTime::currentDateTime()), QStringList());
}

QByteArray Noise(int size) {
  QByteArray noise;
  for (int i = 0; i < size; ++i) noise.append(char((i * 7919 + 13) % 251));
  return noise;
}

// The engine's stores are told by their place as well as by their bytes: a
// database with its header overwritten, one inside another, one whose CURRENT
// and MANIFEST are gone. What is not a store is left alone, damaged or not.
TEST(ProfileRepairTest, TellsTheEnginesStoresByTheirPlace) {
  QTemporaryDir profile;
  const QString root = profile.path();
  WriteSqliteDatabase(root + "/Cookies");
  Write(root + "/Cookies", Noise(4096));
  // A WebSQL database overwritten, and a journal beside it that is none.
  WriteSqliteDatabase(root + "/databases/file__0/1");
  Write(root + "/databases/file__0/1", Noise(2048));
  Write(root + "/databases/file__0/1-journal", Noise(512));
  WriteDatabase(root + "/shared_proto_db");
  WriteDatabase(root + "/shared_proto_db/metadata");
  Write(root + "/shared_proto_db/metadata/CURRENT", Noise(16));
  WriteDatabase(root + "/Session Storage");
  QFile::remove(root + "/Session Storage/CURRENT");
  QFile::remove(root + "/Session Storage/MANIFEST-000002");
  // Not stores: a database the engine has not written yet, files of its own
  // formats, a blob, a log of a name the engine gives no database.
  Write(root + "/VideoDecodeStats/LOCK", "");
  Write(root + "/VideoDecodeStats/LOG", "");
  Write(root + "/Visited Links", Noise(100));
  Write(root + "/Network Persistent State", Noise(100));
  Write(root + "/IndexedDB/file__0.indexeddb.blob/1/00/3", Noise(100));
  Write(root + "/blob_storage/one/000003.log", Noise(100));

  QStringList lines = RepairProfileStores(root, QDateTime(QDate(2026, 12, 18), QTime(1, 30, 0)));
  lines.sort();

  EXPECT_EQ(lines.join('\n').toStdString(),
            "korvo: Cookies was damaged: kept as Cookies.damaged-20261218-013000, made anew\n"
            "korvo: Session Storage was damaged: kept as Session Storage.damaged-20261218-013000, "
            "made anew\n"
            "korvo: databases/file__0/1 was damaged: kept as 1.damaged-20261218-013000, made anew\n"
            "korvo: shared_proto_db/metadata was damaged: kept as "
            "metadata.damaged-20261218-013000, made anew");
  EXPECT_EQ(ReadAll(root + "/databases/file__0/1.damaged-20261218-013000"), Noise(2048));
  EXPECT_TRUE(QFileInfo::exists(root + "/shared_proto_db/CURRENT"));
  EXPECT_TRUE(QFileInfo::exists(root + "/VideoDecodeStats/LOCK"));
  EXPECT_EQ(ReadAll(root + "/Visited Links"), Noise(100));
  EXPECT_EQ(ReadAll(root + "/blob_storage/one/000003.log"), Noise(100));
  EXPECT_EQ(RepairProfileStores(root, QDateTime::currentDateTime()), QStringList());
}

// A damaged database is set aside with the one inside it, in one line.
TEST(ProfileRepairTest, SetsAsideADatabaseInsideADamagedOneWithIt) {
  QTemporaryDir profile;
  const QString root = profile.path();
  WriteDatabase(root + "/shared_proto_db");
  WriteDatabase(root + "/shared_proto_db/metadata");
  QFile::remove(root + "/shared_proto_db/000005.ldb");
  Write(root + "/shared_proto_db/metadata/CURRENT", Noise(16));

  EXPECT_EQ(RepairProfileStores(root, QDateTime(QDate(2026, 12, 18), QTime(1, 30, 0))),
            QStringList("korvo: shared_proto_db was damaged: kept as "
                        "shared_proto_db.damaged-20261218-013000, made anew"));
  EXPECT_EQ(ReadAll(root + "/shared_proto_db.damaged-20261218-013000/metadata/CURRENT"), Noise(16));
}

}  // namespace
