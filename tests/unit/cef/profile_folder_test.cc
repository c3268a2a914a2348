#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cef/qt/profile_setup.h"

namespace {

using korvo::cef::UsableProfileFolder;

// A missing folder is made and used; one that cannot be made (below a plain
// file) or no folder at all gives empty, so Qt's own place is used.
TEST(ProfileFolderTest, UsesWritableFoldersOnly) {
  QTemporaryDir root;
  const QString fresh = root.filePath("Webkit/deeper");
  EXPECT_EQ(UsableProfileFolder(fresh), fresh);
  EXPECT_TRUE(QDir(fresh).exists());
  EXPECT_EQ(UsableProfileFolder(root.path()), root.path());

  QFile blocker(root.filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_EQ(UsableProfileFolder(root.filePath("file")), QString());
  EXPECT_EQ(UsableProfileFolder(root.filePath("file/profile")), QString());
  EXPECT_EQ(UsableProfileFolder(QString()), QString());
}

}  // namespace
