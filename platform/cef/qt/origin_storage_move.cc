/*
 * Runs the carry function of each store in a table and remembers the finished ones in a text file
 * in the profile. CarryStorageToOrigin reads that file, skips the stores it notes, turns each
 * outcome into a note, a message or neither, and writes the full list back once after the loop.
 */
#include "qt/origin_storage_move.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "qt/indexeddb_carry.h"
#include "qt/local_storage_carry.h"

namespace korvo::cef {
namespace {

// One line for each store done: "<old origin> <new origin> <store>".
constexpr char kCarriedFile[] = "Carried Origins";

// The name is also part of the note in the file, so changing it makes earlier notes stop matching
// and the store is carried again.
struct Store {
  const char* name;
  StoreCarry (*carry)(const QString& profile_folder, const QString& from, const QString& to);
};
constexpr Store kStores[] = {{"Local Storage", CarryLocalStorage}, {"IndexedDB", CarryIndexedDb}};

// A file that does not open reads as no lines, which the caller takes as no store done yet.
QStringList ReadLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// QSaveFile replaces the old file only at commit, so a failed write leaves the earlier notes
// whole.
bool WriteLines(const QString& path, const QStringList& lines) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) >= 0 &&
         file.commit();
}

}  // namespace

QStringList CarryStorageToOrigin(const QString& profile_folder, const QString& old_origin,
                                 const QString& new_origin) {
  const QString carried_path = QDir(profile_folder).filePath(QLatin1String(kCarriedFile));
  const QStringList done = ReadLines(carried_path);
  QStringList noted = done;
  QStringList carried;
  QStringList lines;
  for (const Store& store : kStores) {
    const QString note = QStringList{old_origin, new_origin, QLatin1String(store.name)}.join(' ');
    if (done.contains(note)) continue;
    const StoreCarry result = store.carry(profile_folder, old_origin, new_origin);
    switch (result.outcome) {
      case StoreCarry::kNothingToCarry:
        break;
      case StoreCarry::kCarried:
        carried.append(QLatin1String(store.name));
        noted.append(note);
        break;
      case StoreCarry::kNewOriginHasData:
        noted.append(note);
        break;
      case StoreCarry::kNotCarried:
        lines.append(QStringLiteral("korvo: %1 of %2 could not be carried to %3 (%4); it stays "
                                    "where it was")
                         .arg(QLatin1String(store.name), old_origin, new_origin, result.reason));
        break;
    }
  }
  // Unnoted, a store found with the new origin's data is not carried again.
  if (noted != done && !WriteLines(carried_path, noted))
    lines.append(QStringLiteral("korvo: %1 could not be written").arg(kCarriedFile));
  if (!carried.isEmpty())
    lines.prepend(QStringLiteral("korvo: what pages stored under %1 was carried to %2 (%3)")
                      .arg(old_origin, new_origin, carried.join(QStringLiteral(", "))));
  return lines;
}

}  // namespace korvo::cef
