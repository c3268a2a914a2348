// CEF's UTF-16 string.
#pragma once

#include <string>

class CefString {
 public:
  CefString() = default;
  // 8-bit texts are UTF-8.
  CefString(const char* utf8);             // NOLINT: implicit like CEF
  CefString(const std::string& utf8);      // NOLINT
  CefString(const wchar_t* wide);          // NOLINT
  CefString(const std::wstring& wide);     // NOLINT
  CefString(const std::u16string& utf16);  // NOLINT
  CefString(const char16_t* utf16);        // NOLINT

  bool empty() const { return text_.empty(); }
  std::size_t length() const { return text_.size(); }
  const char16_t* c_str() const { return text_.c_str(); }

  // Unpaired surrogates become U+FFFD in the UTF-8 and wide forms.
  std::string ToString() const;
  std::wstring ToWString() const;
  const std::u16string& ToString16() const { return text_; }

  bool operator==(const CefString& other) const { return text_ == other.text_; }
  bool operator!=(const CefString& other) const { return text_ != other.text_; }

 private:
  std::u16string text_;
};
