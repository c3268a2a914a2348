#include "win/qt/icon_table.h"

#include <vector>

namespace korvo::win {
namespace {

// Icons are shared resources of the module and are never freed.
std::vector<QIcon>& Icons() {
  static std::vector<QIcon> icons;
  return icons;
}

}  // namespace

HICON MakeIconHandle(const QIcon& icon) {
  Icons().push_back(icon);
  return reinterpret_cast<HICON>(Icons().size());
}

QIcon IconFromHandle(HICON icon) {
  const auto index = reinterpret_cast<std::uintptr_t>(icon);
  if (index == 0 || index > Icons().size()) return {};
  return Icons()[index - 1];
}

}  // namespace korvo::win
