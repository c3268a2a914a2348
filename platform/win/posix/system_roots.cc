/*
 * Looks up each root anew on every call, so a changed variable takes effect at the next one.
 */
#include "win/posix/system_roots.h"

#include <cstdlib>

namespace korvo::win {
namespace {

std::filesystem::path RootFromEnvironment(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // An empty value counts as unset.
  return value && *value ? value : fallback;
}

}  // namespace

std::filesystem::path ProcRoot() { return RootFromEnvironment("KORVO_PROC_ROOT", "/proc"); }

std::filesystem::path SysRoot() { return RootFromEnvironment("KORVO_SYS_ROOT", "/sys"); }

}  // namespace korvo::win
