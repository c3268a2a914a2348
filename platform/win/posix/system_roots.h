// Where /proc and /sys are read from. Tests point these at fixture trees with
// KORVO_PROC_ROOT and KORVO_SYS_ROOT.
#pragma once

#include <filesystem>

namespace korvo::win {

std::filesystem::path ProcRoot();
std::filesystem::path SysRoot();

}  // namespace korvo::win
