/*
 * Checks, without any database, the functions that rewrite a store's key or folder name from one
 * origin to another. Each table pairs an input with the exact bytes or text expected. The two key
 * functions return nullopt for a key that is not the old origin's, and the identifier function
 * returns an empty string for what is not an origin.
 */
#include "qt/origin_store_keys.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using korvo::cef::IndexedDbKeyForOrigin;
using korvo::cef::IndexedDbOriginIdentifier;
using korvo::cef::LocalStorageKeyForOrigin;

// Keys as the engine wrote them for file:// and korvo://app (a profile of
// Chromium 102); only the old origin's own are given to the new one.
TEST(OriginStoreKeysTest, LocalStorageKeysOfTheOldOriginOnly) {
  struct Case {
    const char* name;
    QByteArray key;
    std::optional<QByteArray> carried;
  } cases[] = {
      {"a value", QByteArray("_file://\0\1alpha", 14), QByteArray("_korvo://app\0\1alpha", 18)},
      {"a UTF-16 key", QByteArray("_file://\0\0a\0", 12), QByteArray("_korvo://app\0\0a\0", 16)},
      {"the size and time", "META:file://", QByteArray("META:korvo://app")},
      {"the last access", "METAACCESS:file://", QByteArray("METAACCESS:korvo://app")},
      // Look like the old origin's, are another's.
      {"a longer origin's value", QByteArray("_file://evil\0\1k", 15), std::nullopt},
      {"a longer origin's size", "META:file://evil", std::nullopt},
      {"a longer origin's access", "METAACCESS:file://x", std::nullopt},
      {"no separator", "_file://", std::nullopt},
      {"the new origin's own", QByteArray("_korvo://app\0\1k", 15), std::nullopt},
      {"the database's version", "VERSION", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalStorageKeyForOrigin(c.key, "file://", "korvo://app"), c.carried) << c.name;
}

// Works for ASCII text only: each character becomes a zero byte and itself, so "a" gives 00 61.
QByteArray Utf16BigEndian(const char* text) {
  QByteArray bytes;
  for (const char* at = text; *at; ++at) bytes.append('\0').append(*at);
  return bytes;
}

TEST(OriginStoreKeysTest, IndexedDbDatabaseNamesOfTheOldOriginOnly) {
  const QByteArray name_kind("\0\0\0\0\xC9", 5);
  // The leading length counts characters, not bytes: 5 for notes, though its text takes 10 bytes.
  // The origin part has such a length too, so it must be rewritten with the name, from 9 for
  // file__0@1 to 13 for korvo_app_0@1.
  const QByteArray notes = "\x05" + Utf16BigEndian("notes");
  struct Case {
    const char* name;
    QByteArray key;
    std::optional<QByteArray> carried;
  } cases[] = {
      {"a database name", name_kind + "\x09" + Utf16BigEndian("file__0@1") + notes,
       name_kind + "\x0D" + Utf16BigEndian("korvo_app_0@1") + notes},
      {"another origin's name", name_kind + "\x0F" + Utf16BigEndian("https_a.b_0@1") + notes,
       std::nullopt},
      {"a longer identifier", name_kind + "\x0A" + Utf16BigEndian("file__00@1") + notes,
       std::nullopt},
      {"an object store's name", QByteArray("\0\1\0\0\xC8\x05", 6) + Utf16BigEndian("items"),
       std::nullopt},
      {"the schema version", QByteArray("\0\0\0\0\0", 5), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IndexedDbKeyForOrigin(c.key, "file://", "korvo://app"), c.carried) << c.name;
}

TEST(OriginStoreKeysTest, IndexedDbFolderIdentifiers) {
  struct Case {
    const char* origin;
    const char* identifier;
  } cases[] = {
      {"file://", "file__0"},
      {"korvo://app", "korvo_app_0"},
      {"https://example.com:8443", "https_example.com_8443"},
      // Not origins as the engine serialises them.
      {"korvo://app/", ""},
      {"file:///home", ""},
      {"app", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IndexedDbOriginIdentifier(c.origin), QString(c.identifier)) << c.origin;
}

}  // namespace
