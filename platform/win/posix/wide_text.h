// Wide texts (UTF-32 on Linux) as the layer passes them: to and from the bytes
// of file names and paths, and out into a caller's buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvo::win {

// File names are bytes. Valid UTF-8 becomes its characters; every other byte
// 0x80-0xFF becomes one of U+DC80..U+DCFF (the surrogate escape), which no
// valid UTF-8 gives, so the way back restores the bytes exactly.
std::wstring WideFromFileName(std::string_view bytes);
// The way back: U+DC80..U+DCFF become their bytes, other characters UTF-8; a
// character no UTF-8 holds (another surrogate, past U+10FFFF) becomes U+FFFD.
std::string FileNameFromWide(std::wstring_view text);

// Copies the text into the caller's buffer of `size` characters (at least 1),
// cut to fit and always closed with a null; the result is the number of
// characters copied, the null not counted.
std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t size);

}  // namespace korvo::win
