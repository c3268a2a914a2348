// The executable's resources as data: dialog templates, the string table and
// icon groups. The application owns the table (resources/) and hands it down
// with AfxSetResources.
#pragma once

#include <cstddef>

#include "win/windows.h"

// Dialog template control classes.
enum class DialogControlClass { kStatic, kButton };

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;

struct DialogControl {
  DialogControlClass control_class;
  int id;
  const wchar_t* text;  // the text, or nothing for an icon
  UINT icon_id;         // SS_ICON: the icon resource
  int x, y, cx, cy;     // dialog units
  DWORD style;
};

struct DialogFont {
  const wchar_t* face;
  int points;
  int weight;
  bool italic;
  int charset;
};

struct DialogTemplate {
  UINT id;
  int x, y, cx, cy;  // dialog units
  DWORD style;
  DWORD ex_style;
  const wchar_t* caption;
  DialogFont font;
  const DialogControl* controls;
  std::size_t control_count;
};

struct StringResource {
  UINT id;
  const wchar_t* text;
};

// One image of an icon group, a PNG in the executable's Qt resources.
struct IconImage {
  int size;
  int bits_per_pixel;
  const char* path;
};

struct IconResource {
  UINT id;
  const IconImage* images;
  std::size_t image_count;
};

struct ModuleResources {
  const DialogTemplate* dialogs;
  std::size_t dialog_count;
  const StringResource* strings;
  std::size_t string_count;
  const IconResource* icons;
  std::size_t icon_count;
  // Registers the Qt resource file that holds the icon images (the function
  // rcc makes for it); called once, before the first icon is loaded.
  int (*register_icon_files)();
};

// Implemented in qt/module_resources.cc.
// Hands the application's resources to the window layer; the table must live
// for the rest of the run. The program calls it before AfxWinMain; until then
// no dialog template, string or icon is found.
void AfxSetResources(const ModuleResources& resources);
