#include "qt/module_resources.h"

#include <gtest/gtest.h>

#include <QIcon>

#include "resources/resource.h"
#include "resources/resources.h"
#include "win/afxwin.h"

namespace {

// The strings and icons come from the executable's table, handed down as the
// program does.
class ModuleResourcesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { AfxSetResources(KorvoResources()); }
};

// The string table's text comes back whole, or cut to the buffer and closed
// with a null; a missing id gives nothing.
TEST_F(ModuleResourcesTest, LoadStringCopiesAndCuts) {
  wchar_t buffer[64];
  EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, buffer, 64), 15);
  EXPECT_STREQ(buffer, L"\u5173\u4E8E Korvo(&A)...");
  EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUTBOX, buffer, 4), 3);
  EXPECT_STREQ(buffer, L"\u5173\u4E8E ");
  EXPECT_EQ(LoadStringW(nullptr, 65000, buffer, 64), 0);
  EXPECT_STREQ(buffer, L"");
}

// CString::LoadString answers whether the string exists.
TEST_F(ModuleResourcesTest, CStringLoadString) {
  CString text(L"old");
  EXPECT_TRUE(text.LoadString(IDS_ABOUTBOX));
  EXPECT_EQ(text, CString(L"\u5173\u4E8E Korvo(&A)..."));
  EXPECT_FALSE(text.LoadString(65000));
  EXPECT_TRUE(text.IsEmpty());
}

// The icon group becomes one icon with every size of the group, drawn from the
// Qt resources; the handle is the same on every load.
TEST_F(ModuleResourcesTest, LoadIconHasTheGroupSizes) {
  const HICON handle = LoadIconW(nullptr, IDR_MAINFRAME);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(LoadIconW(nullptr, IDR_MAINFRAME), handle);
  const QIcon icon = korvo::win::IconFromHandle(handle);
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 32, 48, 64, 72, 96, 128, 256}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  }
  EXPECT_FALSE(icon.pixmap(32, 32).isNull());
  EXPECT_EQ(LoadIconW(nullptr, 65000), nullptr);
}

}  // namespace
