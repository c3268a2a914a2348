// Wide (UTF-32 on Linux) and UTF-8 texts, for file names and paths.
#pragma once

#include <string>

namespace korvo::win {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace korvo::win
