/*
 * Copies one origin's Local Storage entries to another origin's keys. Entries under either
 * origin's keys are read in one pass, rewritten by LocalStorageKeyForOrigin and gathered in a
 * list; the write comes only after the loop, so meeting an entry of the new origin part way leaves
 * the database as it was.
 */
#include "qt/local_storage_carry.h"

#include <QDir>
#include <QFileInfo>

#include "qt/leveldb_entries.h"
#include "qt/origin_store_keys.h"

namespace korvo::cef {

StoreCarry CarryLocalStorage(const QString& profile_folder, const QString& from_origin,
                             const QString& to_origin) {
  const QString folder = QDir(profile_folder).filePath(QStringLiteral("Local Storage/leveldb"));
  if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("CURRENT")))) return {};
  const QList<QByteArray> prefixes{
      LocalStorageValuePrefix(from_origin), LocalStorageMetaKey(from_origin),
      LocalStorageAccessKey(from_origin),   LocalStorageValuePrefix(to_origin),
      LocalStorageMetaKey(to_origin),       LocalStorageAccessKey(to_origin)};
  const std::optional<LevelDbEntries> read = ReadLiveEntries(folder, prefixes);
  if (!read) return {StoreCarry::kNotCarried, QStringLiteral("it does not read back")};
  QList<LevelDbEntry> copies;
  for (const LevelDbEntry& entry : read->entries) {
    // The new origin's own: a carry done, or a page of it that stored first.
    if (LocalStorageKeyForOrigin(entry.key, to_origin, to_origin))
      return {StoreCarry::kNewOriginHasData, {}};
    if (const auto key = LocalStorageKeyForOrigin(entry.key, from_origin, to_origin))
      copies.append({*key, entry.value});
  }
  if (copies.isEmpty()) return {};
  if (!AddWriteBatch(folder, *read, copies, {}))
    return {StoreCarry::kNotCarried, QStringLiteral("the copy could not be written")};
  return {StoreCarry::kCarried, {}};
}

}  // namespace korvo::cef
