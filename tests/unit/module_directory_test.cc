#include "shell/module_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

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

// The executable's own folder, as the kernel names it.
TEST(ModuleDirectoryTest, IsTheFolderOfTheRunningExecutable) {
  char path[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", path, sizeof(path) - 1), 0);
  std::string expected(path);
  expected.erase(expected.find_last_of('/') + 1);
  EXPECT_EQ(ModuleDirectory(), CString(std::wstring(expected.begin(), expected.end())));
}
