// The UTF-8 codec is the C library's (mbrtowc and wcrtomb in the C.UTF-8
// locale); what it rejects goes through the surrogate escape.
#include "posix/wide_text.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace korvo::win {
namespace {

constexpr char32_t kEscapeFirst = 0xDC80;
constexpr char32_t kEscapeLast = 0xDCFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// Makes the calling thread use UTF-8 for the C library's multibyte calls
// while it lives, whatever the process's locale is.
class Utf8Locale {
 public:
  Utf8Locale() : previous_(uselocale(Utf8())) {}
  ~Utf8Locale() { uselocale(previous_); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  static locale_t Utf8() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return utf8 ? utf8 : LC_GLOBAL_LOCALE;
  }
  locale_t previous_;
};

}  // namespace

std::wstring WideFromFileName(std::string_view bytes) {
  const Utf8Locale utf8;
  std::wstring text;
  text.reserve(bytes.size());
  std::mbstate_t state{};
  for (std::size_t at = 0; at < bytes.size();) {
    wchar_t decoded = 0;
    const std::size_t used = std::mbrtowc(&decoded, bytes.data() + at, bytes.size() - at, &state);
    // A null byte decodes with length 0; it is one byte all the same.
    if (used == 0) {
      text += L'\0';
      ++at;
      continue;
    }
    // The C library also takes code points past U+10FFFF.
    if (used <= 4 && char32_t(decoded) <= kLastCodePoint && !IsSurrogate(char32_t(decoded))) {
      text += decoded;
      at += used;
      continue;
    }
    // Invalid or cut short: this byte alone is escaped; the next one starts anew.
    text += wchar_t(kEscapeFirst - 0x80 + static_cast<unsigned char>(bytes[at]));
    state = {};
    ++at;
  }
  return text;
}

std::string FileNameFromWide(std::wstring_view text) {
  const Utf8Locale utf8;
  std::string bytes;
  bytes.reserve(text.size());
  char encoded[MB_LEN_MAX];
  std::mbstate_t state{};
  for (const wchar_t character : text) {
    const auto code = char32_t(character);
    if (code >= kEscapeFirst && code <= kEscapeLast) {
      bytes += char(code - kEscapeFirst + 0x80);
      continue;
    }
    const std::size_t length =
        code > kLastCodePoint ? std::size_t(-1) : std::wcrtomb(encoded, character, &state);
    if (length == std::size_t(-1)) {
      bytes += kReplacement;
      state = {};
    } else {
      bytes.append(encoded, length);
    }
  }
  return bytes;
}

std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t size) {
  const std::size_t copied = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), copied, buffer);
  buffer[copied] = L'\0';
  return copied;
}

}  // namespace korvo::win
