#include "win/qt/module_resources.h"

namespace korvo::win {
namespace {

template <typename Entry>
const Entry* FindById(const Entry* entries, std::size_t count, UINT id) {
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].id == id) return &entries[i];
  }
  return nullptr;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
  const ModuleResources& resources = GetModuleResources();
  return FindById(resources.dialogs, resources.dialog_count, id);
}

const StringResource* FindStringResource(UINT id) {
  const ModuleResources& resources = GetModuleResources();
  return FindById(resources.strings, resources.string_count, id);
}

const IconResource* FindIconResource(UINT id) {
  const ModuleResources& resources = GetModuleResources();
  return FindById(resources.icons, resources.icon_count, id);
}

}  // namespace korvo::win
