#include "qt/file_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

namespace {

using korvo::cef::QtFilePath;

// A path whose folder name is not UTF-8 is still one Qt's file functions
// reach: what they make there lands in that very folder, not in a sibling
// with a mangled name.
TEST(QtFilePathTest, ReachesFoldersWhoseNamesAreNotUtf8) {
  namespace fs = std::filesystem;
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  // Qt neither lists nor removes such names: the standard library does.
  const fs::path folder = fs::path(root.path().toStdString()) / "app\xff\xfe name";
  ASSERT_TRUE(fs::create_directory(folder));

  const QString profile = QtFilePath(folder.string() + "/Webkit");
  ASSERT_FALSE(profile.isEmpty());
  ASSERT_TRUE(QDir().mkpath(profile));
  QFile file(profile + "/kept");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();

  EXPECT_TRUE(fs::is_regular_file(folder / "Webkit" / "kept"));
  const auto entries = fs::directory_iterator(folder.parent_path());
  EXPECT_EQ(std::distance(fs::begin(entries), fs::end(entries)), 1);
  fs::remove_all(folder);
}

// UTF-8 paths are used as they are; a folder that does not exist cannot be
// reached.
TEST(QtFilePathTest, Utf8PathsPassAndMissingFoldersGiveNothing) {
  EXPECT_EQ(QtFilePath("/opt/\xc3\xa9/Webkit"), QString::fromUtf8("/opt/\xc3\xa9/Webkit"));
  EXPECT_TRUE(QtFilePath("/nonexistent-\xff/Webkit").isEmpty());
}

}  // namespace
