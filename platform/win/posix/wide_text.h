// Wide texts (UTF-32 on Linux) as the layer passes them: to and from the bytes
// of file names and paths (win/file_names.h), and out into a caller's buffer.
#pragma once

#include <cstddef>
#include <string>

#include "win/file_names.h"

namespace korvo::win {

// Copies the text into the caller's buffer of `size` characters (at least 1),
// cut to fit and always closed with a null; the result is the number of
// characters copied, the null not counted.
std::size_t CopyToBuffer(const std::wstring& text, wchar_t* buffer, std::size_t size);

}  // namespace korvo::win
