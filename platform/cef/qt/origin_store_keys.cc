/*
 * Builds the byte keys under which the engine files an origin's data, and moves a key from one
 * origin to another by swapping its start. The key builders rely on IndexedDbOriginIdentifier to
 * tell an origin from other text and return an empty array for the latter, which Replaced treats
 * as no match.
 */
#include "qt/origin_store_keys.h"

#include <QRegularExpression>

namespace korvo::cef {
namespace {

// IndexedDB's global metadata prefix (database 0, object store 0, index 0)
// and the kind of a database name's key.
constexpr char kGlobalPrefix[] = {0, 0, 0, 0};
constexpr char kDatabaseNameKind = char(0xC9);
// What the engine appends to the identifier in those keys.
constexpr char kIdentifierSuffix[] = "@1";

// A string as IndexedDB's keys hold it: its length in UTF-16 units as a
// varint, then the units big-endian.
QByteArray StringWithLength(const QString& text) {
  QByteArray bytes;
  quint64 length = quint64(text.size());
  // Seven bits a byte, lowest first, with the top bit set on all but the last: 300 gives 0xAC,
  // then 0x02.
  while (length >= 0x80) {
    bytes.append(char(length | 0x80));
    length >>= 7;
  }
  bytes.append(char(length));
  for (const QChar unit : text)
    bytes.append(char(unit.unicode() >> 8)).append(char(unit.unicode()));
  return bytes;
}

// Every key starts with an empty array, so without the empty test a malformed origin would claim
// them all. What follows the matched start is kept as it is; with whole_key set, nothing may
// follow.
std::optional<QByteArray> Replaced(const QByteArray& key, const QByteArray& from,
                                   const QByteArray& to, bool whole_key) {
  if (from.isEmpty() || to.isEmpty() || !key.startsWith(from)) return std::nullopt;
  if (whole_key && key.size() != from.size()) return std::nullopt;
  return to + key.mid(from.size());
}

}  // namespace

QString IndexedDbOriginIdentifier(const QString& origin) {
  static const QRegularExpression form(
      QStringLiteral("^([a-z][a-z0-9+.-]*)://([^/:@]*)(?::([0-9]{1,5}))?$"));
  const QRegularExpressionMatch match = form.match(origin);
  if (!match.hasMatch()) return QString();
  const QString port = match.captured(3).isEmpty() ? QStringLiteral("0") : match.captured(3);
  return match.captured(1) + QLatin1Char('_') + match.captured(2) + QLatin1Char('_') + port;
}

QByteArray IndexedDbDatabaseNamePrefix(const QString& origin) {
  const QString identifier = IndexedDbOriginIdentifier(origin);
  if (identifier.isEmpty()) return QByteArray();
  return QByteArray(kGlobalPrefix, sizeof kGlobalPrefix) + kDatabaseNameKind +
         StringWithLength(identifier + QLatin1String(kIdentifierSuffix));
}

QByteArray LocalStorageValuePrefix(const QString& origin) {
  if (IndexedDbOriginIdentifier(origin).isEmpty()) return QByteArray();
  return '_' + origin.toUtf8() + '\0';
}

QByteArray LocalStorageMetaKey(const QString& origin) {
  if (IndexedDbOriginIdentifier(origin).isEmpty()) return QByteArray();
  return "META:" + origin.toUtf8();
}

QByteArray LocalStorageAccessKey(const QString& origin) {
  if (IndexedDbOriginIdentifier(origin).isEmpty()) return QByteArray();
  return "METAACCESS:" + origin.toUtf8();
}

// The three forms differ in their first bytes, so at most one matches. With the same origin given
// twice the result is the key itself, which makes this a test of whether the key belongs to that
// origin.
std::optional<QByteArray> LocalStorageKeyForOrigin(const QByteArray& key,
                                                   const QString& from_origin,
                                                   const QString& to_origin) {
  if (auto value = Replaced(key, LocalStorageValuePrefix(from_origin),
                            LocalStorageValuePrefix(to_origin), false))
    return value;
  if (auto meta =
          Replaced(key, LocalStorageMetaKey(from_origin), LocalStorageMetaKey(to_origin), true))
    return meta;
  return Replaced(key, LocalStorageAccessKey(from_origin), LocalStorageAccessKey(to_origin), true);
}

std::optional<QByteArray> IndexedDbKeyForOrigin(const QByteArray& key, const QString& from_origin,
                                                const QString& to_origin) {
  return Replaced(key, IndexedDbDatabaseNamePrefix(from_origin),
                  IndexedDbDatabaseNamePrefix(to_origin), false);
}

}  // namespace korvo::cef
