// CWnd: message maps, the window object of a handle, and the window operations
// as members.
#include <QCoreApplication>
#include <QWidget>
#include <map>
#include <memory>

#include "win/qt/window_objects.h"
#include "win/qt/window_table.h"

namespace {

// Window objects attached to their windows (not owned).
std::map<HWND, CWnd*>& AttachedObjects() {
  static std::map<HWND, CWnd*> objects;
  return objects;
}

// Objects made by FromHandle for windows without one; each lives as long as
// its window.
std::map<HWND, std::unique_ptr<CWnd>>& TemporaryObjects() {
  static std::map<HWND, std::unique_ptr<CWnd>> objects;
  return objects;
}

// CMenu objects of menu handles, one per menu.
CMenu* MenuObject(HMENU menu) {
  // Entries are not removed, so a returned pointer stays valid while the program runs.
  static std::map<HMENU, std::unique_ptr<CMenu>> objects;
  if (!menu) return nullptr;
  auto& object = objects[menu];
  if (!object) object = std::make_unique<CMenu>(menu);
  return object.get();
}

}  // namespace

namespace korvo::win {

void AttachWindowObject(CWnd* object, HWND hwnd) {
  // Comes before m_hWnd changes, since the old handle is the key under which an earlier attachment
  // is found.
  DetachWindowObject(object);
  object->m_hWnd = hwnd;
  AttachedObjects()[hwnd] = object;
  // The handler holds a plain pointer: the object must be detached before it goes, which the
  // destructor does.
  SetMessageHandler(hwnd, [object](UINT message, WPARAM wparam, LPARAM lparam) {
    return object->WindowProc(message, wparam, lparam);
  });
}

void DetachWindowObject(CWnd* object) {
  auto found = AttachedObjects().find(object->m_hWnd);
  // Several objects can carry one handle, such as a temporary one from FromHandle. Only the
  // attached one may remove the entry and the handler.
  if (found == AttachedObjects().end() || found->second != object) return;
  AttachedObjects().erase(found);
  // m_hWnd is left set: the destructor still needs it to destroy the window, and other callers
  // clear it themselves.
  SetMessageHandler(object->m_hWnd, nullptr);
}

}  // namespace korvo::win

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr};
// Stands for no window; SetWindowPos only reads the special handle out of it.
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;
// Refers to the window without attaching, so the end of this object leaves the window alone.
CWnd::CWnd(HWND hwnd) : m_hWnd(hwnd) {}

CWnd::~CWnd() {
  // The count comes first because operator[] would insert an entry for an unknown handle.
  const bool attached = AttachedObjects().count(m_hWnd) && AttachedObjects()[m_hWnd] == this;
  if (!attached) return;
  // The window must not outlive the object that handles it.
  korvo::win::DetachWindowObject(this);
  ::DestroyWindow(m_hWnd);
}

const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }

// Gives up the window alive: with m_hWnd null, the destructor no longer finds it.
HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  korvo::win::DetachWindowObject(this);
  m_hWnd = nullptr;
  return hwnd;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  // The null handler ends the table, and the null base map below ends the search in WindowProc.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  // Attached objects go first, so an object attached after a temporary one was made takes
  // precedence over it.
  if (auto found = AttachedObjects().find(hwnd); found != AttachedObjects().end()) {
    return found->second;
  }
  auto& temporary = TemporaryObjects()[hwnd];
  if (!temporary) {
    temporary.reset(new CWnd(hwnd));
    if (QWidget* widget = korvo::win::WidgetFromHandle(hwnd)) {
      // Drops the temporary object with its widget; callers must not keep the pointer beyond that.
      QObject::connect(widget, &QObject::destroyed, QCoreApplication::instance(),
                       [hwnd] { TemporaryObjects().erase(hwnd); });
    }
  }
  return temporary.get();
}

// Tries the message maps first, then OnCommand for WM_COMMAND, and DefWindowProc last.
LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // Kept for Default(); messages sent from inside a handler nest.
  const CurrentMessage outer = current_message_;
  current_message_ = {message, wparam, lparam};
  // Stays 0 when OnCommand takes the command.
  LRESULT result = 0;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
  // Goes from the object's own class towards CWnd and stops at the first match, so a derived
  // class's entry hides its base's.
  for (const AFX_MSGMAP* map = GetMessageMap(); map && !entry;
       map = map->base_map ? map->base_map() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* candidate = map->entries; candidate->handler; ++candidate) {
      if (candidate->message == message) {
        entry = candidate;
        break;
      }
    }
  }
  if (entry) {
    result = entry->handler(this, wparam, lparam);
  } else if (message != WM_COMMAND || !OnCommand(wparam, lparam)) {
    result = DefWindowProc(message, wparam, lparam);
  }
  // Gives an outer handler its own message back, for a Default() call after a nested send.
  current_message_ = outer;
  return result;
}

// Passes on the parameters as they arrived, even if the handler changed its copies. Meant to be
// called from inside a handler.
LRESULT CWnd::Default() {
  return DefWindowProc(current_message_.message, current_message_.wparam, current_message_.lparam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(m_hWnd, message, wparam, lparam);
}

// FALSE means not handled; a derived class returns TRUE to keep the command from DefWindowProc.
BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) { return FALSE; }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags) {
  // A null insert_after becomes a null handle, which is HWND_TOP unless the flags hold
  // SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, width, height,
                        flags);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = DWORD(GetWindowLongW(m_hWnd, GWL_STYLE));
  // Removal goes first, so a bit named in both stays set: style 6, remove 2, add 3 gives 7.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongW(m_hWnd, GWL_STYLE, long(changed));
  // The zero position and size are ignored through the flags added here; the caller's flags, such
  // as SWP_FRAMECHANGED, do the work.
  if (flags) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  // Repeated calls for the same menu handle return the same CMenu, which the caller does not own.
  return MenuObject(::GetSystemMenu(m_hWnd, revert));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::SendMessageW(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::DestroyWindow() {
  // WM_DESTROY reaches this object through the window's handler.
  const BOOL destroyed = ::DestroyWindow(m_hWnd);
  // Detaching needs the handle as its key, so m_hWnd is cleared only afterwards.
  korvo::win::DetachWindowObject(this);
  m_hWnd = nullptr;
  return destroyed;
}

BOOL CMenu::AppendMenu(UINT flags, std::uintptr_t id, LPCWSTR text) {
  return ::AppendMenuW(m_hMenu, flags, id, text);
}
