#include "shell/module_directory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

// The folder part keeps its closing '/', the root included.
TEST(ModuleDirectoryTest, CutsThePathAfterItsLastSeparator) {
  const struct {
    const wchar_t* path;
    const wchar_t* directory;
  } cases[] = {
      {L"/opt/korvo/korvo", L"/opt/korvo/"},
      {L"/korvo", L"/"},
      {L"/opt/k\u00f6rvo \u6d4b\u8bd5/korvo", L"/opt/k\u00f6rvo \u6d4b\u8bd5/"},
      {L"korvo", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(DirectoryOfPath(c.path), CString(c.directory)) << c.path;
}

// The folder of the running executable, as Qt finds it: the test executable
// is in it.
TEST(ModuleDirectoryTest, IsTheFolderOfTheRunningExecutable) {
  const QString directory = QString::fromStdWString(ModuleDirectory());
  EXPECT_EQ(directory, QCoreApplication::applicationDirPath() + "/");
  EXPECT_TRUE(QFileInfo(directory + QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                  .isExecutable());
}
