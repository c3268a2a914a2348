#include "client/download_scripts.h"

#include <gtest/gtest.h>

#include <climits>

// The four numbers in decimal, negative and 64-bit values included.
TEST(DownloadScriptsTest, FormatsTheUpdateCall) {
  EXPECT_EQ(DownloadUpdatedScript(50, 300, 600, 150), "OnDownloadUpdated(50,300,600,150)");
  EXPECT_EQ(DownloadUpdatedScript(-1, 1024, -1, 0), "OnDownloadUpdated(-1,1024,-1,0)");
  EXPECT_EQ(DownloadUpdatedScript(INT_MIN, INT64_MAX, INT64_MIN, 5000000000),
            "OnDownloadUpdated(-2147483648,9223372036854775807,-9223372036854775808,"
            "5000000000)");
}

// The folder is cut before the last '/'; the root is "/"; no '/' gives none.
TEST(DownloadScriptsTest, CutsTheFolderOfTheSavedFile) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
  } cases[] = {
      {L"/home/u/Downloads/a.zip", L"/home/u/Downloads"},
      {L"/a.zip", L"/"},
      {L"/home/u/dir with $(x) \u6587\u4ef6/b", L"/home/u/dir with $(x) \u6587\u4ef6"},
      {L"a.zip", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderOfDownload(c.path), c.folder) << c.path;
}
