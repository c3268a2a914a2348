// CefString conversions. The stored form is UTF-16; the other forms have
// U+FFFD for malformed input and unpaired surrogates, as Chromium's
// converters do. Wide text keeps the escapes U+DC80..U+DCFF both ways: they
// stand for the bytes of file names that are not UTF-8.
#include "cef/cef_string.h"

#include <QString>

namespace {

std::u16string FromUtf8(const char* data, std::size_t size) {
  return QString::fromUtf8(data, qsizetype(size)).toStdU16String();
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsFileNameEscape(char32_t code) { return code >= 0xDC80 && code <= 0xDCFF; }

// Qt would pass surrogates and code points past U+10FFFF through.
std::u16string FromWide(const std::wstring& wide) {
  std::u16string out;
  out.reserve(wide.size());
  for (wchar_t ch : wide) {
    char32_t cp = char32_t(ch);
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF && !IsFileNameEscape(cp))) cp = 0xFFFD;
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

// Qt would write '?' for an unpaired surrogate.
QString AsQString(std::u16string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      ++i;
    else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
      text[i] = u'\uFFFD';
  }
  return QString::fromStdU16String(text);
}

}  // namespace

CefString::CefString(const char* utf8)
    : text_(utf8 ? FromUtf8(utf8, std::char_traits<char>::length(utf8)) : std::u16string()) {}
CefString::CefString(const std::string& utf8) : text_(FromUtf8(utf8.data(), utf8.size())) {}
CefString::CefString(const wchar_t* wide) : text_(wide ? FromWide(wide) : std::u16string()) {}
CefString::CefString(const std::wstring& wide) : text_(FromWide(wide)) {}
CefString::CefString(const std::u16string& utf16) : text_(utf16) {}
CefString::CefString(const char16_t* utf16) : text_(utf16 ? utf16 : u"") {}

std::string CefString::ToString() const { return AsQString(text_).toUtf8().toStdString(); }

// Qt would replace the file-name escapes too.
std::wstring CefString::ToWString() const {
  std::wstring wide;
  wide.reserve(text_.size());
  for (std::size_t i = 0; i < text_.size(); ++i) {
    const char16_t unit = text_[i];
    if (IsHighSurrogate(unit) && i + 1 < text_.size() && IsLowSurrogate(text_[i + 1])) {
      wide += wchar_t(0x10000 + ((unit - 0xD800) << 10) + (text_[++i] - 0xDC00));
    } else if ((IsHighSurrogate(unit) || IsLowSurrogate(unit)) && !IsFileNameEscape(unit)) {
      wide += L'\uFFFD';
    } else {
      wide += wchar_t(unit);
    }
  }
  return wide;
}
