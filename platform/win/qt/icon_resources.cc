// Icons of the icon table: the group's PNGs, from the Qt resources, as one
// QIcon.
#include <QIcon>
#include <map>

#include "win/qt/icon_table.h"
#include "win/qt/module_resources.h"

// The resources live in a static library: their registration must be pulled in
// by name, outside any namespace.
static void InitModuleResources() {
  static const bool done = [] {
    Q_INIT_RESOURCE(resources);
    return true;
  }();
  (void)done;
}

namespace {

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

HICON LoadIconW(HINSTANCE instance, UINT id) {
  // One handle per icon resource: icons are shared and never destroyed.
  static std::map<UINT, HICON> loaded;
  if (auto found = loaded.find(id); found != loaded.end()) return found->second;
  const IconResource* resource = korvo::win::FindIconResource(id);
  if (!resource) return nullptr;
  InitModuleResources();
  QIcon icon;
  for (const auto& [size, image] : BestImageBySize(*resource)) {
    icon.addFile(QString::fromUtf8(image->path), QSize(size, size));
  }
  return loaded[id] = korvo::win::MakeIconHandle(icon);
}
