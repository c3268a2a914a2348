/*
 * Keeps one Qt popup menu per window and turns a chosen item into a WM_SYSCOMMAND for that window.
 * GetSystemMenu makes the menu on first use, for Alt+Space as well as for callers; AppendMenuW
 * adds items and notes their ids, which IsApplicationMenuCommand checks later. The map behind
 * Menus() ties handle, window and menu together. A menu can die with its widget while its entry
 * stays, so lookups depend on the QPointer as well as the entry.
 */
#include "qt/system_menu.h"

#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <map>
#include <memory>
#include <set>

#include "qt/to_qstring.h"
#include "qt/window_registry.h"

namespace {

struct SystemMenu {
  HWND window;
  QPointer<QMenu> menu;                 // owned by the window's widget
  std::set<UINT> application_commands;  // the items AppendMenuW added
};

// Menus by handle. Menu handles, like window handles, are never reused.
std::map<HMENU, SystemMenu>& Menus() {
  static std::map<HMENU, SystemMenu> menus;
  return menus;
}

HMENU NewMenuHandle() {
  // Counts up in steps of 4: the first handle is 0x20004, the next 0x20008. None is handed back,
  // so a stale handle cannot come to mean a newer menu.
  static std::uintptr_t last_handle = 0x20000;
  last_handle += 4;
  return reinterpret_cast<HMENU>(last_handle);
}

HMENU FindMenuOf(HWND hwnd) {
  for (const auto& [handle, entry] : Menus()) {
    // The entry of a menu that Qt deleted with its widget is still in the map; its null QPointer
    // makes the search pass over it.
    if (entry.window == hwnd && entry.menu) return handle;
  }
  return nullptr;
}

QMenu* MenuFromHandle(HMENU menu) {
  const auto found = Menus().find(menu);
  return found == Menus().end() ? nullptr : found->second.menu.data();
}

// Choosing an item posts WM_SYSCOMMAND, as the window system does once its
// menu has closed.
void AddCommand(QMenu* menu, HWND hwnd, const QString& text, UINT command) {
  QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                   [hwnd, command] { PostMessageW(hwnd, WM_SYSCOMMAND, command, 0); });
}

HMENU MakeSystemMenu(HWND hwnd, QWidget* window) {
  auto* menu = new QMenu(window);
  AddCommand(menu, hwnd, QStringLiteral("&Restore"), SC_RESTORE);
  AddCommand(menu, hwnd, QStringLiteral("Mi&nimise"), SC_MINIMIZE);
  menu->addSeparator();
  AddCommand(menu, hwnd, QStringLiteral("&Close\tAlt+F4"), SC_CLOSE);
  // Restore applies only to a minimised or maximised window.
  QAction* restore = menu->actions().constFirst();
  // The state is read at each opening, as it may have changed since the menu was made.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [window, restore] {
    restore->setEnabled(window->isMinimized() || window->isMaximized());
  });
  const HMENU handle = NewMenuHandle();
  Menus()[handle] = SystemMenu{hwnd, menu, {}};
  return handle;
}

// Shows the window's system menu (the window system has none of its own).
void ShowSystemMenu(HWND hwnd) {
  QMenu* menu = MenuFromHandle(GetSystemMenu(hwnd, FALSE));
  if (!menu) return;
  const QWidget* window = korvo::win::WidgetFromHandle(hwnd);
  menu->popup(window->mapToGlobal(QPoint(0, 0)));
}

}  // namespace

namespace korvo::win {

void InstallSystemMenuShortcut(QWidget* window, HWND hwnd) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
  QObject::connect(shortcut, &QShortcut::activated, window, [hwnd] { ShowSystemMenu(hwnd); });
}

bool IsApplicationMenuCommand(HWND hwnd, WPARAM command) {
  const HMENU menu = FindMenuOf(hwnd);
  if (!menu) return false;
  const std::set<UINT>& commands = Menus()[menu].application_commands;
  // The range is tested before the cut to UINT: 0x100000010 would otherwise become 0x10 and match
  // an item with that id.
  return command <= 0xFFFFFFFFu && commands.count(UINT(command)) > 0;
}

CMenu* MenuObject(HMENU menu) {
  // These objects outlive their menus. After a revert the old CMenu keeps a handle that finds no
  // menu, so AppendMenu on it returns FALSE.
  static std::map<HMENU, std::unique_ptr<CMenu>> objects;
  if (!menu) return nullptr;
  auto& object = objects[menu];
  if (!object) object = std::make_unique<CMenu>(menu);
  return object.get();
}

}  // namespace korvo::win

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  QWidget* widget = korvo::win::WidgetFromHandle(hwnd);
  if (!widget || !widget->isWindow()) return nullptr;
  const HMENU existing = FindMenuOf(hwnd);
  if (revert) {
    // Back to the default menu, which is made again when next asked for.
    if (existing) {
      // The widget owns the menu, so erasing the entry alone would leave the menu alive as its
      // child.
      delete Menus()[existing].menu.data();
      Menus().erase(existing);
    }
    return nullptr;
  }
  return existing ? existing : MakeSystemMenu(hwnd, widget);
}

BOOL AppendMenuW(HMENU menu, UINT flags, std::uintptr_t id, LPCWSTR text) {
  QMenu* qmenu = MenuFromHandle(menu);
  if (!qmenu) return FALSE;
  if (flags & MF_SEPARATOR) {
    qmenu->addSeparator();
    return TRUE;
  }
  SystemMenu& entry = Menus()[menu];
  AddCommand(qmenu, entry.window, korvo::win::ToQString(text), UINT(id));
  entry.application_commands.insert(UINT(id));
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, std::uintptr_t id, LPCWSTR text) {
  return ::AppendMenuW(m_hMenu, flags, id, text);
}
