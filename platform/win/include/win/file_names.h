// File names as the layers above pass them: Linux names are bytes, the API's
// texts are wide. Implemented in posix/wide_text.cc.
#pragma once

#include <string>
#include <string_view>

namespace korvo::win {

// Valid UTF-8 becomes its characters; every other byte 0x80-0xFF becomes one
// of U+DC80..U+DCFF (the surrogate escape), which no valid UTF-8 gives, so
// the way back restores the bytes exactly.
std::wstring WideFromFileName(std::string_view bytes);
// The way back: U+DC80..U+DCFF become their bytes, other characters UTF-8; a
// character no UTF-8 holds (another surrogate, past U+10FFFF) becomes U+FFFD.
std::string FileNameFromWide(std::wstring_view text);

}  // namespace korvo::win
