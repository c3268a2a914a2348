#include "posix/wide_text.h"

#include <algorithm>

namespace korvo::win {

std::string ToUtf8(const std::wstring& text) {
  std::string result;
  for (const wchar_t wide : text) {
    const auto code = static_cast<char32_t>(wide);
    if (code < 0x80) {
      result += char(code);
    } else if (code < 0x800) {
      result += char(0xC0 | (code >> 6));
      result += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      result += char(0xE0 | (code >> 12));
      result += char(0x80 | ((code >> 6) & 0x3F));
      result += char(0x80 | (code & 0x3F));
    } else {
      result += char(0xF0 | (code >> 18));
      result += char(0x80 | ((code >> 12) & 0x3F));
      result += char(0x80 | ((code >> 6) & 0x3F));
      result += char(0x80 | (code & 0x3F));
    }
  }
  return result;
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    result += wchar_t(code);
    i += length;
  }
  return result;
}

std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t size) {
  const std::size_t copied = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), copied, buffer);
  buffer[copied] = L'\0';
  return copied;
}

}  // namespace korvo::win
