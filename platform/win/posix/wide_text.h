// Wide texts (UTF-32 on Linux) as the layer passes them: to and from UTF-8 for
// file names and paths, and out into a caller's buffer.
#pragma once

#include <cstddef>
#include <string>

namespace korvo::win {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// Copies the text into the caller's buffer of `size` characters (at least 1),
// cut to fit and always closed with a null; the result is the number of
// characters copied, the null not counted.
std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t size);

}  // namespace korvo::win
