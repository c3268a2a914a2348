#include "qt/store_places.h"

#include <QRegularExpression>

namespace korvo::cef {

bool IsSqliteStorePlace(const QString& relative_path) {
  // Cookies, History and Favicons (visits and page icons), the quota
  // bookkeeping, WebSQL's list of databases and the databases themselves,
  // named by number in a folder per origin (beside them, "1-journal" is not
  // one). "Visited Links" is a table of hashes, not a database.
  static const QRegularExpression places(
      QStringLiteral("^(?:Cookies|History|Favicons|WebStorage/QuotaManager|databases/Databases\\.db"
                     "|databases/[^/]+/[0-9]+)$"));
  return places.match(relative_path).hasMatch();
}

bool IsLevelDbStorePlace(const QString& relative_path) {
  // Local and session storage, IndexedDB (one folder per origin, beside its
  // ".indexeddb.blob" folder), service worker registrations, the file system
  // API's origins and paths (persistent "p", temporary "t"), and the shared
  // database of media and other features with its metadata inside it.
  static const QRegularExpression places(QStringLiteral(
      "^(?:Local Storage/leveldb|Session Storage|IndexedDB/[^/]+\\.indexeddb\\.leveldb"
      "|Service Worker/Database|File System/Origins|File System/[0-9]+/[pt]/Paths"
      "|shared_proto_db|shared_proto_db/metadata|VideoDecodeStats)$"));
  return places.match(relative_path).hasMatch();
}

}  // namespace korvo::cef
