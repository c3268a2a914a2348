// CefString conversions. The stored form is UTF-16; the UTF-8 and wide forms
// replace unpaired surrogates with U+FFFD, as Chromium's converters do.
#include "cef/cef_string.h"

#include <QString>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Calls visit(code_point) for each code point of the UTF-16 text.
template <class Visit>
void ForEachCodePoint(const std::u16string& text, Visit visit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      visit(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      visit(kReplacement);
    } else {
      visit(char32_t(unit));
    }
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::u16string FromUtf8(const char* data, std::size_t size) {
  // Qt decodes malformed sequences to U+FFFD.
  const QString text = QString::fromUtf8(data, qsizetype(size));
  return text.toStdU16String();
}

std::u16string FromWide(const std::wstring& wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t ch : wide) {
    char32_t cp = char32_t(ch);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

}  // namespace

CefString::CefString(const char* utf8)
    : text_(utf8 ? FromUtf8(utf8, std::char_traits<char>::length(utf8)) : std::u16string()) {}
CefString::CefString(const std::string& utf8) : text_(FromUtf8(utf8.data(), utf8.size())) {}
CefString::CefString(const wchar_t* wide) : text_(wide ? FromWide(wide) : std::u16string()) {}
CefString::CefString(const std::wstring& wide) : text_(FromWide(wide)) {}
CefString::CefString(const std::u16string& utf16) : text_(utf16) {}
CefString::CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}

std::string CefString::ToString() const {
  std::string out;
  out.reserve(text_.size());
  ForEachCodePoint(text_, [&out](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

std::wstring CefString::ToWString() const {
  std::wstring out;
  out.reserve(text_.size());
  ForEachCodePoint(text_, [&out](char32_t cp) { out += wchar_t(cp); });
  return out;
}
