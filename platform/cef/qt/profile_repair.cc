#include "qt/profile_repair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "qt/indexeddb_carry.h"
#include "qt/leveldb_files.h"
#include "qt/sqlite_files.h"
#include "qt/store_places.h"

namespace korvo::cef {
namespace {

constexpr char kSetAsideMark[] = ".damaged-";

// Folders that hold no database of the pages': caches, stores set aside,
// and a carry's copy in progress, which the carry itself finishes or drops.
bool HoldsNoPagesDatabase(const QString& name) {
  return name == QLatin1String("Cache") || name == QLatin1String("GPUCache") ||
         name.contains(QLatin1String(kSetAsideMark)) ||
         name.endsWith(QLatin1String(kCarryingSuffix));
}

// A LevelDB database is told by its CURRENT or MANIFEST wherever it is. At
// the engine's places it is also told by its logs and tables alone: with
// CURRENT and MANIFEST gone the engine would make it anew over them and
// delete the tables. A folder there with only LOCK and LOG holds none yet.
bool IsLevelDbFolder(const QFileInfoList& entries, bool at_leveldb_place) {
  return std::any_of(entries.begin(), entries.end(), [&](const QFileInfo& entry) {
    const QString name = entry.fileName();
    if (name == QLatin1String("CURRENT") || name.startsWith(QLatin1String("MANIFEST-")))
      return true;
    return at_leveldb_place &&
           (name.endsWith(QLatin1String(".log")) || name.endsWith(QLatin1String(".ldb")) ||
            name.endsWith(QLatin1String(".sst")));
  });
}

class Repair {
 public:
  Repair(const QString& profile_folder, const QDateTime& now)
      : profile_(profile_folder), stamp_(now.toString(QStringLiteral("yyyyMMdd-HHmmss"))) {}

  void LevelDb(const QString& path) {
    // Set aside with the database it was in.
    if (!QFileInfo::exists(path)) return;
    if (CheckDatabaseFiles(path) == DatabaseCondition::kDamaged) {
      SetAside(path, {path});
      return;
    }
    // The engine appends to its logs (the MANIFEST among them): what follows
    // bytes that do not read back would be lost at every start. Damage
    // elsewhere than at a failed write leaves the store's own records at odds.
    const QDir folder(path);
    for (const QString& name :
         folder.entryList({QStringLiteral("*.log"), QStringLiteral("MANIFEST-*")}, QDir::Files)) {
      QFile log(folder.filePath(name));
      if (!log.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = log.readAll();
      const LogScan scan = ScanLog(bytes);
      if (scan.condition == LogCondition::kTornTail)
        DropTornWrite(log.fileName(), scan.sound_length);
      const bool damaged = scan.condition == LogCondition::kDamaged;
      if (damaged || (scan.condition == LogCondition::kFailedWrites &&
                      !DropFailedWrites(log.fileName(), bytes))) {
        SetAside(path, {path});
        return;
      }
    }
  }

  void Sqlite(const QString& path) {
    if (SqliteDatabaseIsSound(path)) return;
    // SQLite finds these companions by name, so a journal or write-ahead log left behind could be
    // applied to the new database made under the same path.
    SetAside(path, {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                    path + QStringLiteral("-shm")});
  }

  const QStringList& lines() const { return lines_; }

 private:
  QString Relative(const QString& path) const { return profile_.relativeFilePath(path); }

  void DropTornWrite(const QString& log, qint64 sound_length) {
    if (QFile::resize(log, sound_length))
      Say(QStringLiteral("%1: a write cut short was dropped").arg(Relative(log)));
  }

  // Rewrites the log with its whole records, the log as it was kept beside.
  bool DropFailedWrites(const QString& log, const QByteArray& bytes) {
    const QString aside = log + QLatin1String(kSetAsideMark) + stamp_;
    // QFile::copy refuses a target that exists, so an earlier copy is not overwritten; without a
    // copy the log is left untouched.
    if (!QFile::copy(log, aside)) return false;
    // QSaveFile writes to a temporary file and replaces the log only in commit(), so a failure on
    // the way leaves the old log as it was.
    QSaveFile rewritten(log);
    if (!rewritten.open(QIODevice::WriteOnly) || rewritten.write(LogOf(WholeRecords(bytes))) < 0 ||
        !rewritten.commit())
      return false;
    Say(QStringLiteral("%1: writes that failed were dropped, the later ones kept; the log as it "
                       "was is kept as %2")
            .arg(Relative(log), QFileInfo(aside).fileName()));
    return true;
  }

  void Say(const QString& text) { lines_.append(QStringLiteral("korvo: ") + text); }

  // Moves the store's files aside; the engine makes the store anew.
  void SetAside(const QString& store, const QStringList& paths) {
    QString kept;
    for (const QString& path : paths) {
      if (!QFileInfo::exists(path)) continue;
      const QString aside = path + QLatin1String(kSetAsideMark) + stamp_;
      if (!QDir().rename(path, aside)) {
        Say(QStringLiteral("%1 is damaged and could not be moved aside").arg(Relative(store)));
        return;
      }
      // The report names just the first file moved, which is the store itself when it exists, as
      // callers list it first.
      if (kept.isEmpty()) kept = QFileInfo(aside).fileName();
    }
    Say(QStringLiteral("%1 was damaged: kept as %2, made anew").arg(Relative(store), kept));
  }

  const QDir profile_;
  const QString stamp_;
  QStringList lines_;
};

}  // namespace

QStringList RepairProfileStores(const QString& profile_folder, const QDateTime& now) {
  QStringList leveldb_folders;
  QStringList sqlite_files;
  // Places below the profile folder ("" for itself, "IndexedDB", ...).
  QStringList places{QString()};
  while (!places.isEmpty()) {
    const QString place = places.takeFirst();
    const QString prefix = place.isEmpty() ? place : place + QLatin1Char('/');
    const QDir folder(profile_folder + QLatin1Char('/') + place);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    const bool leveldb = IsLevelDbFolder(entries, IsLevelDbStorePlace(place));
    if (leveldb) leveldb_folders.append(folder.path());
    for (const QFileInfo& entry : entries) {
      if (HoldsNoPagesDatabase(entry.fileName())) continue;
      // A LevelDB folder's files are its own; a folder in it can be a
      // database of its own (shared_proto_db/metadata).
      if (entry.isDir())
        places.append(prefix + entry.fileName());
      else if (!leveldb && (IsSqliteStorePlace(prefix + entry.fileName()) ||
                            IsSqliteDatabase(entry.filePath())))
        sqlite_files.append(entry.filePath());
    }
  }
  Repair repair(profile_folder, now);
  for (const QString& path : leveldb_folders) repair.LevelDb(path);
  for (const QString& path : sqlite_files) repair.Sqlite(path);
  return repair.lines();
}

}  // namespace korvo::cef
