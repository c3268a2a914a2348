// File names as bytes: valid UTF-8 becomes its characters, every other byte
// an escape, and the way back gives the same bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "win/file_names.h"

namespace {

using korvo::win::FileNameFromWide;
using korvo::win::WideFromFileName;

// The escape of one byte that is not part of valid UTF-8.
wchar_t Escape(unsigned char byte) { return wchar_t(0xDC00 + byte); }

struct NameCase {
  const char* name;
  std::string bytes;
  std::wstring wide;
};

// Each malformed form is escaped byte by byte, and what follows an invalid
// byte is decoded on its own.
TEST(FileNameTextTest, DecodesUtf8AndEscapesEverythingElse) {
  const NameCase cases[] = {
      {"ascii", "/opt/korvo/", L"/opt/korvo/"},
      {"two, three and four bytes", "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80",
       L"\u00e9\u4e2d\U0001F600"},
      {"0xFF and 0xFE", "app\xff\xfe name",
       std::wstring(L"app") + Escape(0xFF) + Escape(0xFE) + L" name"},
      {"lone continuation byte", "a\x80z", std::wstring(L"a") + Escape(0x80) + L"z"},
      {"cut two-byte form", "\xc3", std::wstring{Escape(0xC3)}},
      {"cut three-byte form then ASCII", "\xe2\x82z",
       std::wstring{Escape(0xE2), Escape(0x82), L'z'}},
      {"cut four-byte form at the end", "x\xf0\x9f\x98",
       std::wstring{L'x', Escape(0xF0), Escape(0x9F), Escape(0x98)}},
      {"invalid lead keeps the valid form after it", "\xc3\xc3\xa9",
       std::wstring{Escape(0xC3), L'\u00e9'}},
      {"overlong slash", "\xc0\xaf", std::wstring{Escape(0xC0), Escape(0xAF)}},
      {"overlong three-byte slash", "\xe0\x80\xaf",
       std::wstring{Escape(0xE0), Escape(0x80), Escape(0xAF)}},
      {"overlong four-byte", "\xf0\x80\x80\xaf",
       std::wstring{Escape(0xF0), Escape(0x80), Escape(0x80), Escape(0xAF)}},
      {"encoded high surrogate", "\xed\xa0\x80",
       std::wstring{Escape(0xED), Escape(0xA0), Escape(0x80)}},
      {"encoded escape itself", "\xed\xb3\xbf",
       std::wstring{Escape(0xED), Escape(0xB3), Escape(0xBF)}},
      {"past U+10FFFF", "\xf4\x90\x80\x80",
       std::wstring{Escape(0xF4), Escape(0x90), Escape(0x80), Escape(0x80)}},
      {"five-byte lead", "\xf8\x88\x80\x80\x80",
       std::wstring{Escape(0xF8), Escape(0x88), Escape(0x80), Escape(0x80), Escape(0x80)}},
      {"null byte kept", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(WideFromFileName(c.bytes), c.wide) << c.name;
    EXPECT_EQ(FileNameFromWide(c.wide), c.bytes) << c.name;
  }
}

// Any bytes at all come back exactly.
TEST(FileNameTextTest, RandomBytesRoundTripExactly) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::string bytes(std::size_t(round % 40), '\0');
    for (char& b : bytes) b = char(byte(random));
    ASSERT_EQ(FileNameFromWide(WideFromFileName(bytes)), bytes) << round;
  }
}

// Wide text that no UTF-8 holds (a surrogate outside the escapes, a code past
// U+10FFFF) is written as U+FFFD, never as raw bytes.
TEST(FileNameTextTest, UnencodableCharactersBecomeReplacement) {
  const std::string replacement = "\xef\xbf\xbd";
  EXPECT_EQ(FileNameFromWide(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a" + replacement + "b");
  EXPECT_EQ(FileNameFromWide(std::wstring{wchar_t(0xDC7F)}), replacement);
  EXPECT_EQ(FileNameFromWide(std::wstring{wchar_t(0x110000)}), replacement);
}

}  // namespace
