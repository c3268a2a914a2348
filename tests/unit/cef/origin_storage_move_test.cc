#include "qt/origin_storage_move.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <leveldb/db.h>
#include <leveldb/write_batch.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "qt/leveldb_entries.h"
#include "qt/leveldb_files.h"
#include "qt/origin_store_keys.h"
#include "qt/profile_repair.h"
#include "support/small_disk.h"
#include "support/test_files.h"

namespace {

using korvo::cef::AddWriteBatch;
using korvo::cef::CarryStorageToOrigin;
using korvo::cef::LevelDbEntry;
using korvo::cef::ReadLiveEntries;
using korvo::test::Files;

constexpr char kOld[] = "file://";
constexpr char kNew[] = "korvo://app";
// QString::arg puts the store's name, Local Storage or IndexedDB, in place of %1.
constexpr char kCarried[] =
    "korvo: what pages stored under file:// was carried to korvo://app (%1)";

using Entries = QMap<QByteArray, QByteArray>;

// The caller owns the database and must let it go before the folder is opened again, as LevelDB
// allows one open at a time. Opening is not a pure read: it replays the log and starts new files,
// so snapshots of a folder's bytes must not have an Open between them.
std::unique_ptr<leveldb::DB> Open(const QString& folder) {
  leveldb::Options options;
  options.create_if_missing = true;
  leveldb::DB* db = nullptr;
  EXPECT_TRUE(leveldb::DB::Open(options, QFile::encodeName(folder).toStdString(), &db).ok());
  return std::unique_ptr<leveldb::DB>(db);
}

// A database made by LevelDB itself: `tables` compacted into table files,
// then `log` written to its log, a null value a deletion.
void MakeDatabase(const QString& folder, const Entries& tables, const Entries& log = {}) {
  // LevelDB makes only the last folder of a path, and the stores lie deeper, as in Local
  // Storage/leveldb.
  QDir().mkpath(folder);
  std::unique_ptr<leveldb::DB> db = Open(folder);
  for (auto entry = tables.begin(); entry != tables.end(); ++entry)
    db->Put({}, entry.key().toStdString(), entry.value().toStdString());
  // Null bounds mean the whole key range. This empties memory into table files, so what is written
  // next is found only in the log, which stays as it is when the database closes.
  db->CompactRange(nullptr, nullptr);
  for (auto entry = log.begin(); entry != log.end(); ++entry) {
    // Null and empty differ here: QByteArray() deletes the key, while an empty but non-null value
    // would be stored.
    if (entry.value().isNull())
      db->Delete({}, entry.key().toStdString());
    else
      db->Put({}, entry.key().toStdString(), entry.value().toStdString());
  }
}

// What LevelDB itself reads, from its own open.
Entries LibraryEntries(const QString& folder, const QByteArray& prefix) {
  std::unique_ptr<leveldb::DB> db = Open(folder);
  Entries entries;
  // Declared after the database and so destroyed before it, as LevelDB requires of its iterators.
  std::unique_ptr<leveldb::Iterator> entry(db->NewIterator({}));
  // Keys are sorted, so those with the prefix stand together and the first one without it ends the
  // loop. starts_with gets the prefix as a C string, so it must hold no zero byte.
  for (entry->Seek(prefix.toStdString()); entry->Valid() && entry->key().starts_with(prefix.data());
       entry->Next())
    entries.insert(QByteArray::fromStdString(entry->key().ToString()),
                   QByteArray::fromStdString(entry->value().ToString()));
  return entries;
}

// A read that fails gives the same empty map as one that finds nothing; tests that must tell them
// apart call ReadLiveEntries themselves or compare file bytes.
Entries LiveEntries(const QString& folder, const QByteArray& prefix) {
  Entries entries;
  if (const auto read = ReadLiveEntries(folder, {prefix})) {
    for (const LevelDbEntry& entry : read->entries) entries.insert(entry.key, entry.value);
  }
  return entries;
}

// Reads tables and logs as LevelDB does, overwrites and deletions across
// both included; a batch added is replayed by LevelDB at its next open.
TEST(OriginStorageMoveTest, ReadsAndAddsAsLevelDbItself) {
  QTemporaryDir folder;
  // The key "other" lies outside the prefix "p" and must not show up in any result.
  Entries tables{{"other", "1"}};
  // Values grow from none for p0 to 2093 bytes for p299, about 314 KB in all, so the table holds
  // many blocks and one empty value.
  for (int i = 0; i < 300; ++i) tables.insert("p" + QByteArray::number(i), QByteArray(i * 7, 'v'));
  MakeDatabase(folder.path(), tables, {{"p3", "new"}, {"p4", QByteArray()}, {"p400", "late"}});
  // Without a table file the comparison would say nothing about reading tables.
  ASSERT_FALSE(QDir(folder.path()).entryList({"*.ldb"}).isEmpty());
  const Entries library = LibraryEntries(folder.path(), "p");
  EXPECT_EQ(LiveEntries(folder.path(), "p"), library);
  EXPECT_EQ(library.value("p3"), "new");
  EXPECT_FALSE(library.contains("p4"));

  // The batch is added on the strength of this read, so LevelDB must not open the folder between
  // the two calls.
  const auto read = ReadLiveEntries(folder.path(), {"p"});
  ASSERT_TRUE(read);
  // One batch holds a new key, an overwrite and a deletion: p500 appears, p5 loses its 35 bytes
  // for "changed", and p6 goes.
  ASSERT_TRUE(AddWriteBatch(folder.path(), *read, {{"p500", "added"}, {"p5", "changed"}}, {"p6"}));
  Entries expected = library;
  expected.insert("p500", "added");
  expected.insert("p5", "changed");
  expected.remove("p6");
  // This read comes before LevelDB's, whose open would replay the added batch and move it out of
  // the log.
  EXPECT_EQ(LiveEntries(folder.path(), "p"), expected);
  EXPECT_EQ(LibraryEntries(folder.path(), "p"), expected);
}

// Local Storage as the old shell leaves it, odd or damaged; the old
// origin's data is the same afterwards whatever happened, and files are
// untouched when nothing was carried.
TEST(OriginStorageMoveTest, LocalStorageHostileStores) {
  const QByteArray old_value("_file://\0\1alpha", 14);
  const QByteArray new_value("_korvo://app\0\1alpha", 18);
  const Entries sound{{"VERSION", "1"}, {"META:file://", "\x08\x01\x10\x05"}, {old_value, "\1one"}};
  struct Case {
    const char* name;
    Entries tables;
    Entries log;
    std::function<void(const QString& folder)> damage;
    bool carried;
    Entries carried_entries;  // the new origin's afterwards
  } cases[] = {
      {"sound",
       sound,
       {},
       nullptr,
       true,
       {{"META:korvo://app", "\x08\x01\x10\x05"}, {new_value, "\1one"}}},
      {"keys like another origin's",
       {{"VERSION", "1"}, {QByteArray("_file://evil\0\1k", 15), "\1x"}, {"META:file://evil", "m"}},
       {{old_value, "\1one"}},
       nullptr,
       true,
       {{new_value, "\1one"}}},
      {"a huge value",
       sound,
       {{old_value, "\1" + QByteArray(8 << 20, 'h')}},
       nullptr,
       true,
       {{"META:korvo://app", "\x08\x01\x10\x05"}, {new_value, "\1" + QByteArray(8 << 20, 'h')}}},
      {"a table damaged within",
       sound,
       {},
       [](const QString& folder) {
         // Four bytes are overwritten in place inside the first data block. The file keeps its
         // name and size and the MANIFEST still fits it, so only reading the block and its
         // checksum shows the damage.
         const QString table = QDir(folder).filePath(QDir(folder).entryList({"*.ldb"}).value(0));
         QFile file(table);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.seek(10);
         file.write("\xFF\xFF\xFF\xFF");
       },
       false,
       {}},
      {"a logged write that is no batch",
       sound,
       {},
       [](const QString& folder) {
         // The number is far above those a database this small has reached, so the file counts as
         // its newest log. LogOf frames the bytes as a sound record: the log itself reads back,
         // and only parsing the batch can fail.
         QFile log(QDir(folder).filePath("000900.log"));
         ASSERT_TRUE(log.open(QIODevice::WriteOnly));
         log.write(korvo::cef::LogOf({"not a write batch"}));
       },
       false,
       {}},
      {"the new origin has its own",
       sound,
       {{QByteArray("_korvo://app\0\1own", 17), "\1mine"}},
       nullptr,
       false,
       {{QByteArray("_korvo://app\0\1own", 17), "\1mine"}}},
  };
  for (const Case& c : cases) {
    QTemporaryDir profile;
    const QString folder = profile.filePath("Local Storage/leveldb");
    MakeDatabase(folder, c.tables, c.log);
    if (c.damage) c.damage(folder);
    const QByteArray old_prefix("_file://\0", 9);
    const Entries old_entries = LiveEntries(folder, old_prefix);
    // Taken after the damage, so an equal snapshot later means that the carry itself wrote
    // nothing.
    const auto files = Files(folder);

    const QStringList lines = CarryStorageToOrigin(profile.path(), kOld, kNew);
    // There are three outcomes: a carry reports success, a damaged store is reported as left in
    // place, and a new origin with data of its own is passed over in silence.
    const bool damaged = c.damage != nullptr;
    if (c.carried)
      EXPECT_EQ(lines, QStringList{QString(kCarried).arg("Local Storage")}) << c.name;
    else if (damaged)
      EXPECT_EQ(lines, QStringList{"korvo: Local Storage of file:// could not be carried to "
                                   "korvo://app (it does not read back); it stays where it was"})
          << c.name;
    else
      EXPECT_EQ(lines, QStringList()) << c.name;
    // A successful carry adds to this same database, so its bytes may change and only the old
    // origin's entries are compared.
    if (!c.carried) {
      EXPECT_EQ(Files(folder), files) << c.name;
    }
    EXPECT_EQ(LiveEntries(folder, old_prefix), old_entries) << c.name;
    if (!damaged) {
      Entries now = LiveEntries(folder, QByteArray("_korvo://app\0", 13));
      now.insert(LiveEntries(folder, "META:korvo://app"));
      EXPECT_EQ(now, c.carried_entries) << c.name;
      // An empty list means the repair finds nothing to mend in what the carry wrote.
      EXPECT_EQ(korvo::cef::RepairProfileStores(profile.path(), QDateTime::currentDateTime()),
                QStringList())
          << c.name;
      // Done: a second carry says and changes nothing.
      const auto after = Files(profile.path());
      EXPECT_EQ(CarryStorageToOrigin(profile.path(), kOld, kNew), QStringList()) << c.name;
      EXPECT_EQ(Files(profile.path()), after) << c.name;
    }
  }
}

// IndexedDB as the old shell leaves it, and as a carry cut short by a crash
// or a power cut leaves it, at each step; the old origin's folders are the
// same afterwards whatever happened.
TEST(OriginStorageMoveTest, IndexedDbCarriedOnceWhereverCutShort) {
  const QByteArray old_name = korvo::cef::IndexedDbDatabaseNamePrefix(kOld) + "\x05notes";
  const QByteArray new_name = korvo::cef::IndexedDbDatabaseNamePrefix(kNew) + "\x05notes";
  // This key names no origin, so it must reach the copy unchanged; it starts with a zero byte,
  // hence the length.
  const QByteArray record("\0\1\1\1\x03key", 8);
  const QString from_database = "IndexedDB/file__0.indexeddb.leveldb";
  const QString from_blob = "IndexedDB/file__0.indexeddb.blob/1/00/2";
  const QString to_database = "IndexedDB/korvo_app_0.indexeddb.leveldb";
  const QString to_blob = "IndexedDB/korvo_app_0.indexeddb.blob/1/00/2";
  const QString staging = "IndexedDB/korvo_app_0.carrying";
  struct Case {
    const char* name;
    std::function<void(const QDir& profile)> before;
    // Null where the carry must say nothing.
    const char* line;  // %1: the store
    bool new_origin_carried;
  } cases[] = {
      {"first carry", nullptr, kCarried, true},
      {"cut short before its commit",
       [&](const QDir& profile) {
         // The half-made copy has a CURRENT naming a MANIFEST that is not there, so a carry that
         // took it as finished would leave a database that cannot open.
         QDir().mkpath(profile.filePath(staging + "/korvo_app_0.indexeddb.leveldb"));
         QFile part(profile.filePath(staging + "/korvo_app_0.indexeddb.leveldb/CURRENT"));
         ASSERT_TRUE(part.open(QIODevice::WriteOnly));
         part.write("MANIFEST-000001\n");
         part.close();
         // A copy in progress is the carry's to finish, not a store to set aside.
         EXPECT_EQ(korvo::cef::RepairProfileStores(profile.path(), QDateTime::currentDateTime()),
                   QStringList());
       },
       kCarried, true},
      {"cut short after its commit, blobs not yet in place",
       [&](const QDir& profile) {
         // A whole carry is run and then partly undone: the database stays in its final place
         // while the blobs go back to the staging folder. The next carry must finish the move,
         // without reporting it again.
         ASSERT_EQ(CarryStorageToOrigin(profile.path(), kOld, kNew).size(), 1);
         QDir().mkpath(profile.filePath(staging));
         ASSERT_TRUE(QDir().rename(profile.filePath("IndexedDB/korvo_app_0.indexeddb.blob"),
                                   profile.filePath(staging + "/korvo_app_0.indexeddb.blob")));
         // A finished carry leaves this file in the profile, and one cut short here would not
         // have.
         ASSERT_TRUE(QFile::remove(profile.filePath("Carried Origins")));
       },
       nullptr, true},
      {"damaged",
       [&](const QDir& profile) {
         // The tables and the real MANIFEST stay intact, but CURRENT now names one that does not
         // exist, so the database cannot be opened.
         QFile current(profile.filePath(from_database + "/CURRENT"));
         ASSERT_TRUE(current.open(QIODevice::WriteOnly));
         current.write("MANIFEST-000099\n");
       },
       "korvo: %1 of file:// could not be carried to korvo://app (it does not read back); "
       "it stays where it was",
       false},
      {"the new origin has its own",
       [&](const QDir& profile) {
         MakeDatabase(profile.filePath(to_database), {{"own", "1"}});
       },
       nullptr, false},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    const QDir profile(folder.path());
    // The record lies in a table and the database name only in the log, so a right copy needs
    // both.
    MakeDatabase(profile.filePath(from_database), {{record, "value"}}, {{old_name, "\x01"}});
    QDir().mkpath(QFileInfo(profile.filePath(from_blob)).path());
    QFile blob(profile.filePath(from_blob));
    ASSERT_TRUE(blob.open(QIODevice::WriteOnly));
    blob.write("blob bytes");
    blob.close();
    // Runs once the old store is complete, since one of the steps performs a carry itself.
    if (c.before) c.before(profile);
    // Both snapshots follow the step, so they include its damage or the new origin's own database.
    const auto old_database = Files(profile.filePath(from_database));
    const auto new_before = Files(profile.filePath(to_database));

    const QStringList lines = CarryStorageToOrigin(profile.path(), kOld, kNew);
    EXPECT_EQ(lines, c.line ? QStringList{QString(c.line).arg("IndexedDB")} : QStringList())
        << c.name;
    EXPECT_EQ(Files(profile.filePath(from_database)), old_database) << c.name;
    EXPECT_EQ(Files(profile.filePath("IndexedDB/file__0.indexeddb.blob")).value("1/00/2"),
              "blob bytes")
        << c.name;
    // No outcome, failure included, may leave the staging folder behind.
    EXPECT_FALSE(QFileInfo::exists(profile.filePath(staging))) << c.name;
    if (c.new_origin_carried) {
      const QString copy = profile.filePath(to_database);
      EXPECT_EQ(LiveEntries(copy, korvo::cef::IndexedDbDatabaseNamePrefix(kNew)),
                (Entries{{new_name, "\x01"}}))
          << c.name;
      // The copy belongs to the new origin alone, so the old name must be replaced in it, not
      // joined by the new one.
      EXPECT_EQ(LiveEntries(copy, korvo::cef::IndexedDbDatabaseNamePrefix(kOld)), Entries())
          << c.name;
      EXPECT_EQ(LiveEntries(copy, record), (Entries{{record, "value"}})) << c.name;
      QFile carried_blob(profile.filePath(to_blob));
      EXPECT_TRUE(carried_blob.open(QIODevice::ReadOnly) && carried_blob.readAll() == "blob bytes")
          << c.name;
      EXPECT_EQ(korvo::cef::RepairProfileStores(profile.path(), QDateTime::currentDateTime()),
                QStringList())
          << c.name;
    } else {
      EXPECT_EQ(Files(profile.filePath(to_database)), new_before) << c.name;
    }
    // Done or not, a second carry changes nothing of what the first left.
    const auto after = Files(profile.path());
    const QStringList again = CarryStorageToOrigin(profile.path(), kOld, kNew);
    // Only the damaged store is reported again, as it is still waiting to be carried; the other
    // cases are done or were silent from the start.
    EXPECT_EQ(again, c.new_origin_carried || !c.line ? QStringList() : lines) << c.name;
    EXPECT_EQ(Files(profile.path()), after) << c.name;
  }
}

// A profile whose Blobs fill most of its disk, as a kiosk's often do: the
// carry needs no room for a second copy of them, and the old origin keeps
// its own.
TEST(OriginStorageMoveTest, IndexedDbBlobsCarriedOnAFullDisk) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting the small disk (tmpfs) needs root";
  QTemporaryDir folder;
  // Destroyed before the folder it is mounted on, as locals go in reverse order.
  korvo::test::SmallDisk disk(folder.path(), "size=8m");
  ASSERT_TRUE(disk.mounted());
  const QDir profile(folder.path());
  const QByteArray name = korvo::cef::IndexedDbDatabaseNamePrefix(kOld) + "\x05photos";
  MakeDatabase(profile.filePath("IndexedDB/file__0.indexeddb.leveldb"), {}, {{name, "\x01"}});
  const QString blobs = profile.filePath("IndexedDB/file__0.indexeddb.blob/1/00");
  QDir().mkpath(blobs);
  // 5 MiB on an 8 MiB disk: a second copy of the bytes would need 10 MiB and fail.
  const QByteArray bytes(5 << 20, 'b');
  QFile blob(blobs + "/2");
  ASSERT_TRUE(blob.open(QIODevice::WriteOnly) && blob.write(bytes) == bytes.size());
  blob.close();

  EXPECT_EQ(CarryStorageToOrigin(profile.path(), kOld, kNew),
            QStringList{QString(kCarried).arg("IndexedDB")});
  // Both origins must show the full content, so moving the blobs away from the old one would fail
  // the next check.
  EXPECT_EQ(Files(profile.filePath("IndexedDB/korvo_app_0.indexeddb.blob")).value("1/00/2"), bytes);
  EXPECT_EQ(Files(profile.filePath("IndexedDB/file__0.indexeddb.blob")).value("1/00/2"), bytes);
}

}  // namespace
