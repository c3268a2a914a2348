#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "win/windows.h"

namespace {

std::wstring ExecutablePath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
  return std::wstring(path, path + length);  // ASCII build folders
}

// The executable's own path comes back whole when it fits, and cut and closed
// with a null, returning the buffer size, when it does not.
TEST(ModulePathTest, GivesTheExecutablePathAndCutsLikeWin32) {
  const std::wstring expected = ExecutablePath();
  wchar_t buffer[PATH_MAX];
  EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, PATH_MAX), expected.size());
  EXPECT_EQ(std::wstring(buffer), expected);
  wchar_t small[6];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
  EXPECT_EQ(std::wstring(small), expected.substr(0, 5));
}

}  // namespace
