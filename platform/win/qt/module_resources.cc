#include "qt/module_resources.h"

#include <map>
#include <vector>

#include "posix/wide_text.h"
#include "win/afxwin.h"

namespace korvo::win {
namespace {

// The application's table; it lives for the rest of the run.
const ModuleResources* g_resources = nullptr;

template <typename Entry>
const Entry* FindById(const Entry* entries, std::size_t count, UINT id) {
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].id == id) return &entries[i];
  }
  return nullptr;
}

const StringResource* FindStringResource(UINT id) {
  if (!g_resources) return nullptr;
  return FindById(g_resources->strings, g_resources->string_count, id);
}

const IconResource* FindIconResource(UINT id) {
  if (!g_resources) return nullptr;
  return FindById(g_resources->icons, g_resources->icon_count, id);
}

// Icons are shared resources of the module and are never freed; a handle is
// its index plus one.
std::vector<QIcon>& Icons() {
  static std::vector<QIcon> icons;
  return icons;
}

HICON MakeIconHandle(const QIcon& icon) {
  Icons().push_back(icon);
  return reinterpret_cast<HICON>(Icons().size());
}

// The icon images are files of the application's Qt resources, which must be
// registered once before they are read.
void RegisterIconFiles() {
  static bool registered = false;
  if (registered || !g_resources->register_icon_files) return;
  registered = true;
  g_resources->register_icon_files();
}

// Of the images of one size, the one with the most colours.
std::map<int, const IconImage*> BestImageBySize(const IconResource& resource) {
  std::map<int, const IconImage*> best;
  for (std::size_t i = 0; i < resource.image_count; ++i) {
    const IconImage& image = resource.images[i];
    auto& chosen = best[image.size];
    if (!chosen || image.bits_per_pixel > chosen->bits_per_pixel) chosen = &image;
  }
  return best;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(UINT id) {
  if (!g_resources) return nullptr;
  return FindById(g_resources->dialogs, g_resources->dialog_count, id);
}

QIcon IconFromHandle(HICON icon) {
  const auto index = reinterpret_cast<std::uintptr_t>(icon);
  if (index == 0 || index > Icons().size()) return {};
  return Icons()[index - 1];
}

}  // namespace korvo::win

void AfxSetResources(const ModuleResources& resources) { korvo::win::g_resources = &resources; }

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  const StringResource* resource = korvo::win::FindStringResource(id);
  // A missing string leaves an empty text.
  return int(korvo::win::CopyToBuffer(resource ? resource->text : L"", buffer, size));
}

BOOL CString::LoadString(UINT id) {
  const StringResource* resource = korvo::win::FindStringResource(id);
  assign(resource ? resource->text : L"");
  return resource != nullptr;
}

HICON LoadIconW(HINSTANCE instance, UINT id) {
  // One handle per icon resource: icons are shared and never destroyed.
  static std::map<UINT, HICON> loaded;
  if (auto found = loaded.find(id); found != loaded.end()) return found->second;
  const IconResource* resource = korvo::win::FindIconResource(id);
  if (!resource) return nullptr;
  korvo::win::RegisterIconFiles();
  QIcon icon;
  for (const auto& [size, image] : korvo::win::BestImageBySize(*resource)) {
    icon.addFile(QString::fromUtf8(image->path), QSize(size, size));
  }
  return loaded[id] = korvo::win::MakeIconHandle(icon);
}
