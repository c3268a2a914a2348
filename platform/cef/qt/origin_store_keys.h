// How the engine (Chromium 102) keys what pages store by their origin, as
// found in profiles it wrote for "file://" and "korvo://app". Origins are
// given as the engine serialises them: "scheme://host[:port]", no slash.
//
// Local Storage, one LevelDB database for all origins:
//   "META:<origin>"              the origin's size and time of last change
//   "_<origin>\0<key>"           each value ("\1" Latin-1 or "\0" UTF-16 key)
//   ("METAACCESS:<origin>"       its last access, written by later engines)
// IndexedDB, one folder per origin named by its identifier ("file__0",
// "korvo_app_0"): <id>.indexeddb.leveldb and its <id>.indexeddb.blob. In
// the database only the database names' keys hold the origin, as
// "\0\0\0\0\xC9" + <id>"@1" as a string with its length (UTF-16) + the name.
// The quota bookkeeping (WebStorage/QuotaManager) makes an origin's row
// itself when the origin's storage is first opened; cookies, session
// storage and WebSQL hold nothing of either origin.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace korvo::cef {

// The origin's identifier in IndexedDB's folder names ("file__0"); empty for
// what is not an origin.
QString IndexedDbOriginIdentifier(const QString& origin);

// The start of the keys of the origin's database names in its IndexedDB.
QByteArray IndexedDbDatabaseNamePrefix(const QString& origin);

// The start of the origin's values in Local Storage.
QByteArray LocalStorageValuePrefix(const QString& origin);

// The origin's keys of Local Storage that are not values.
QByteArray LocalStorageMetaKey(const QString& origin);
QByteArray LocalStorageAccessKey(const QString& origin);

// The key to_origin gives what from_origin keeps under key, in Local Storage;
// none when key is not from_origin's.
std::optional<QByteArray> LocalStorageKeyForOrigin(const QByteArray& key,
                                                   const QString& from_origin,
                                                   const QString& to_origin);

// The same for a key of from_origin's IndexedDB database.
std::optional<QByteArray> IndexedDbKeyForOrigin(const QByteArray& key, const QString& from_origin,
                                                const QString& to_origin);

}  // namespace korvo::cef
