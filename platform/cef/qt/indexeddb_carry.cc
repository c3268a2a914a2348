#include "qt/indexeddb_carry.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "qt/leveldb_entries.h"
#include "qt/origin_store_keys.h"

namespace korvo::cef {
namespace {

constexpr char kBlobsNotInPlace[] = "its Blobs could not be put in place yet";

// The origin's two folders, by the engine's names.
struct OriginFolders {
  OriginFolders(const QDir& indexeddb, const QString& identifier)
      : database(indexeddb.filePath(identifier + QStringLiteral(".indexeddb.leveldb"))),
        blobs(indexeddb.filePath(identifier + QStringLiteral(".indexeddb.blob"))) {}
  QString database;
  QString blobs;
};

// A copied file reaches the disk before the rename that publishes it.
bool CopySynced(const QString& from, const QString& to) {
  if (!QFile::copy(from, to)) return false;
  QFile copy(to);
  return copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
}

// The engine writes a Blob's file once and never changes it, so the new
// origin's may be the same file under a second name: no time and no room
// for hundreds of MiB, where a copy could take minutes on a slow disk or
// fail on a full one. A file system without such names gets a copy.
bool LinkOrCopy(const QString& from, const QString& to) {
  return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ||
         CopySynced(from, to);
}

// Makes the folder's folders below to, and puts each of its files there by
// place_file (a copy, or a second name); the engine's lock is its own.
bool PlaceFolder(const QString& from, const QString& to,
                 bool (*place_file)(const QString& from, const QString& to)) {
  if (!QDir().mkpath(to)) return false;
  QDirIterator entries(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
  const QDir source(from);
  const QDir target(to);
  while (entries.hasNext()) {
    entries.next();
    const QFileInfo entry = entries.fileInfo();
    const QString relative = source.relativeFilePath(entry.filePath());
    if (entry.isSymLink()) return false;
    if (entry.isDir()) {
      if (!QDir().mkpath(target.filePath(relative))) return false;
    } else if (relative != QLatin1String("LOCK") &&
               !place_file(entry.filePath(), target.filePath(relative))) {
      return false;
    }
  }
  return true;
}

StoreCarry NotCarried(const QString& staging, const QString& reason) {
  QDir(staging).removeRecursively();  // the carry's own copy, never the old origin's
  return {StoreCarry::kNotCarried, reason};
}

}  // namespace

StoreCarry CarryIndexedDb(const QString& profile_folder, const QString& from_origin,
                          const QString& to_origin) {
  const QString from_identifier = IndexedDbOriginIdentifier(from_origin);
  const QString to_identifier = IndexedDbOriginIdentifier(to_origin);
  if (from_identifier.isEmpty() || to_identifier.isEmpty())
    return {StoreCarry::kNotCarried, QStringLiteral("an origin is not one the engine names")};
  const QDir indexeddb(QDir(profile_folder).filePath(QStringLiteral("IndexedDB")));
  const OriginFolders from(indexeddb, from_identifier);
  const OriginFolders to(indexeddb, to_identifier);
  const QString staging = indexeddb.filePath(to_identifier + QLatin1String(kCarryingSuffix));
  const OriginFolders staged(QDir(staging), to_identifier);

  // A carry cut short after its commit: its blobs are still to be put in
  // place (the rest of the folder is the carry's own copy). One cut short
  // before it is done again below.
  if (QFileInfo::exists(staging) && QFileInfo::exists(to.database)) {
    if (QFileInfo::exists(staged.blobs) && !QFileInfo::exists(to.blobs) &&
        !QDir().rename(staged.blobs, to.blobs))
      return {StoreCarry::kNotCarried, QLatin1String(kBlobsNotInPlace)};
    QDir(staging).removeRecursively();
  }
  if (QFileInfo::exists(to.database) || QFileInfo::exists(to.blobs))
    return {StoreCarry::kNewOriginHasData, {}};
  if (!QFileInfo::exists(from.database)) return {};

  QDir(staging).removeRecursively();
  // The database's copy gets the carry's write; the Blobs are only named.
  if (!PlaceFolder(from.database, staged.database, CopySynced) ||
      (QFileInfo::exists(from.blobs) && !PlaceFolder(from.blobs, staged.blobs, LinkOrCopy)))
    return NotCarried(staging, QStringLiteral("it could not be copied"));
  const std::optional<LevelDbEntries> read =
      ReadLiveEntries(staged.database, {IndexedDbDatabaseNamePrefix(from_origin)});
  if (!read) return NotCarried(staging, QStringLiteral("it does not read back"));
  QList<LevelDbEntry> renamed;
  QList<QByteArray> old_names;
  for (const LevelDbEntry& name : read->entries) {
    renamed.append({*IndexedDbKeyForOrigin(name.key, from_origin, to_origin), name.value});
    old_names.append(name.key);
  }
  if (!AddWriteBatch(staged.database, *read, renamed, old_names))
    return NotCarried(staging, QStringLiteral("its copy could not be written"));
  if (!QDir().rename(staged.database, to.database))
    return NotCarried(staging, QStringLiteral("its copy could not be put in place"));
  // Left to the next start, which finishes it before the engine opens it.
  if (QFileInfo::exists(staged.blobs) && !QDir().rename(staged.blobs, to.blobs))
    return {StoreCarry::kNotCarried, QLatin1String(kBlobsNotInPlace)};
  QDir(staging).removeRecursively();
  return {StoreCarry::kCarried, {}};
}

}  // namespace korvo::cef
