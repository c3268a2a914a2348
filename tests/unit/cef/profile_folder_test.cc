#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "qt/profile_setup.h"

namespace {

using korvo::cef::ProfileFolder;
using korvo::cef::UsableProfileFolder;

// Makes a plain file at path: no folder can be made below it, even by root.
void Block(const QString& path) {
  QFile blocker(path);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// A missing folder is made and used; one that cannot be made (below a plain
// file) or no folder at all gives empty, so Qt's own place is used.
TEST(ProfileFolderTest, UsesWritableFoldersOnly) {
  QTemporaryDir root;
  const QString fresh = root.filePath("Webkit/deeper");
  EXPECT_EQ(UsableProfileFolder(fresh), fresh);
  EXPECT_TRUE(QDir(fresh).exists());
  EXPECT_EQ(UsableProfileFolder(root.path()), root.path());

  Block(root.filePath("file"));
  EXPECT_EQ(UsableProfileFolder(root.filePath("file")), QString());
  EXPECT_EQ(UsableProfileFolder(root.filePath("file/profile")), QString());
  EXPECT_EQ(UsableProfileFolder(QString()), QString());
}

// A profile folder beside a program the user cannot write to moves to the
// folder of the same name in the user's data folder; a usable one stays.
TEST(ProfileFolderTest, FallsBackToTheUsersDataFolder) {
  QTemporaryDir root;
  Block(root.filePath("program"));
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());

  EXPECT_EQ(ProfileFolder(root.filePath("program/Webkit")), root.filePath("data/korvo/Webkit"));
  EXPECT_TRUE(QDir(root.filePath("data/korvo/Webkit")).exists());
  EXPECT_EQ(ProfileFolder(root.filePath("own/Webkit")), root.filePath("own/Webkit"));
  EXPECT_EQ(ProfileFolder(QString()), QString());

  qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
