#include "cef/cef_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every constructor stores the same UTF-16 text for the same characters,
// including a character outside the basic plane.
TEST(CefStringTest, AllFormsMeetInUtf16) {
  const std::u16string expected = u"a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(CefString("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80").ToString16(), expected);
  EXPECT_EQ(CefString(std::string("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80")).ToString16(), expected);
  EXPECT_EQ(CefString(L"a\u00e9\u4e2d\U0001F600").ToString16(), expected);
  EXPECT_EQ(CefString(std::wstring(L"a\u00e9\u4e2d\U0001F600")).ToString16(), expected);
  EXPECT_EQ(CefString(expected.c_str()).ToString16(), expected);
  EXPECT_EQ(CefString(expected).length(), 5u);  // the emoji is a surrogate pair
}

// UTF-16 converts back to UTF-8 and wide text exactly.
TEST(CefStringTest, RoundTripsToUtf8AndWide) {
  const CefString text(u"Korvo \u5e94\u7528 \U0001F600");
  EXPECT_EQ(text.ToString(), "Korvo \xe5\xba\x94\xe7\x94\xa8 \xf0\x9f\x98\x80");
  EXPECT_EQ(text.ToWString(), L"Korvo \u5e94\u7528 \U0001F600");
}

struct SurrogateCase {
  std::u16string utf16;
  std::string utf8;
  std::wstring wide;
};

// Unpaired surrogates (alone, at either end, reversed) become U+FFFD.
TEST(CefStringTest, UnpairedSurrogatesBecomeReplacementCharacters) {
  const std::u16string high(1, char16_t(0xD83D));
  const std::u16string low(1, char16_t(0xDE00));
  const SurrogateCase cases[] = {
      {high, "\xef\xbf\xbd", L"\uFFFD"},
      {low, "\xef\xbf\xbd", L"\uFFFD"},
      {u"a" + high, "a\xef\xbf\xbd", L"a\uFFFD"},
      {low + u"b",
       "\xef\xbf\xbd"
       "b",
       L"\uFFFDb"},
      {low + high, "\xef\xbf\xbd\xef\xbf\xbd", L"\uFFFD\uFFFD"},
      {high + low, "\xf0\x9f\x98\x80", L"\U0001F600"},
  };
  for (const SurrogateCase& c : cases) {
    EXPECT_EQ(CefString(c.utf16).ToString(), c.utf8);
    EXPECT_EQ(CefString(c.utf16).ToWString(), c.wide);
  }
}

// Malformed UTF-8 and out-of-range wide characters never pass through raw.
TEST(CefStringTest, InvalidInputBecomesReplacementCharacters) {
  EXPECT_EQ(CefString("a\xff"
                      "b")
                .ToString16(),
            u"a\uFFFDb");
  EXPECT_EQ(CefString(std::wstring{L'a', wchar_t(0xD800), wchar_t(0x110000)}).ToString16(),
            u"a\uFFFD\uFFFD");
}

// Wide text keeps the escapes of file-name bytes (U+DC80..U+DCFF) both ways;
// texts for pages show U+FFFD for them.
TEST(CefStringTest, FileNameEscapesSurviveWideText) {
  const std::wstring wide{L'a', wchar_t(0xDCFF), wchar_t(0xDC80), L'b'};
  const CefString text(wide);
  EXPECT_EQ(text.ToString16(), (std::u16string{u'a', char16_t(0xDCFF), char16_t(0xDC80), u'b'}));
  EXPECT_EQ(text.ToWString(), wide);
  EXPECT_EQ(text.ToString(),
            "a\xef\xbf\xbd\xef\xbf\xbd"
            "b");
  // Other lone low surrogates are not escapes.
  EXPECT_EQ(CefString(std::wstring{wchar_t(0xDC7F)}).ToWString(), L"\uFFFD");
}

// Null pointers give the empty string, as CEF's do.
TEST(CefStringTest, NullPointersAreEmpty) {
  EXPECT_TRUE(CefString(static_cast<const char*>(nullptr)).empty());
  EXPECT_TRUE(CefString(static_cast<const wchar_t*>(nullptr)).empty());
  EXPECT_TRUE(CefString(static_cast<const char16_t*>(nullptr)).empty());
  EXPECT_EQ(CefString(), CefString(""));
  EXPECT_NE(CefString("a"), CefString("b"));
}

}  // namespace
