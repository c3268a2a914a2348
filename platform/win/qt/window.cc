// Windows and their messages: CWnd with its message maps, and the Win32
// window operations and message calls. Only used on the UI thread.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "posix/wide_text.h"
#include "qt/module_resources.h"
#include "qt/system_menu.h"
#include "qt/to_qstring.h"
#include "qt/window_centring.h"
#include "qt/window_frame.h"
#include "qt/window_registry.h"
#include "qt/x11_connection.h"
#include "win/afxwin.h"
#include "win/nested_loops.h"
#include "win/process_end.h"

namespace korvo::win {
namespace {

// The window system's commands of WM_SYSCOMMAND.
void RunSystemCommand(HWND hwnd, UINT command) {
  switch (command) {
    case SC_CLOSE:
      // Sent as a message rather than destroyed here, so that the window's handler can refuse or
      // ask first. DefWindowProcW destroys the window only if WM_CLOSE gets that far.
      SendMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      break;
    default:
      break;
  }
}

void BringToFront(QWidget* widget) {
  if (!widget->isWindow()) return;
  widget->raise();
  widget->activateWindow();
}

// The window that owns a top-level window, if any.
QWidget* OwnerOf(const QWidget* window) {
  // A widget has no QWindow until its native window is made, and then counts as having no owner.
  // QWidget::find knows only this process's widgets, so an owner from elsewhere also gives null.
  const QWindow* native = window->windowHandle();
  const QWindow* owner = native ? native->transientParent() : nullptr;
  return owner ? QWidget::find(owner->winId()) : nullptr;
}

// Hides the window. One that goes while active hands the keyboard to its
// owner, as the window system does: a window manager would pick a window,
// but without one the keys would go nowhere.
void HideHandingFocusToOwner(QWidget* widget) {
  // Both the active state and the owner are read before hide(), which takes the activation away.
  // An owner that is itself hidden is left alone.
  const bool was_active = widget->isWindow() && widget->isActiveWindow();
  QWidget* owner = widget->isWindow() ? OwnerOf(widget) : nullptr;
  widget->hide();
  if (was_active && owner && owner->isVisible()) BringToFront(owner);
}

RECT ToRect(const QRect& rect) {
  // The right and bottom edges of a RECT lie just outside it, while QRect::right() is the last
  // column inside. With left 10 and width 100 the result is 110, where right() would give 109.
  return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Another process's window: only the commands that bring a window forward act.
BOOL ShowForeignWindow(std::uint32_t x_window, int command) {
  if (command == SW_HIDE || command == SW_MINIMIZE) return FALSE;
  x11::ActivateWindow(x_window);
  return FALSE;
}

}  // namespace

}  // namespace korvo::win

using korvo::win::FindWindowRecord;
using korvo::win::WidgetFromHandle;

// Messages.

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) {
    // Queued by the other process; what it accepts is its own choice.
    korvo::win::x11::SendPostedMessage(record->foreign_x_window, message, wparam, lparam);
    return TRUE;
  }
  // Queued calls on one receiver run in the order they were posted; a handle
  // that died meanwhile gets nothing.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [=] { SendMessageW(hwnd, message, wparam, lparam); },
      Qt::QueuedConnection);
  // TRUE says only that the message was queued. The handle is looked up again at delivery, through
  // SendMessageW.
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // On the way out no window code runs any more.
  if (!korvo::win::EndAdmits()) return 0;
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return 0;
  // A copy: the handler may end the window, and the record with it.
  const korvo::win::MessageHandler handler = record->handler;
  if (!handler) return DefWindowProcW(hwnd, message, wparam, lparam);
  return handler(message, wparam, lparam);
}

// The end of the line for messages no handler took. Closing runs through here twice over: SC_CLOSE
// sends WM_CLOSE to the window's handler, and if that passes it on, the WM_CLOSE case destroys the
// window.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 is run as 0xF060.
      korvo::win::RunSystemCommand(hwnd, UINT(wparam) & 0xFFF0);
      return 0;
    case WM_SETICON:
      if (QWidget* widget = WidgetFromHandle(hwnd)) {
        widget->setWindowIcon(korvo::win::IconFromHandle(reinterpret_cast<HICON>(lparam)));
      }
      return 0;
    default:
      return 0;
  }
}

// Window operations.

BOOL IsWindow(HWND hwnd) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  // Another process can end its window at any time, so the record proves nothing and the X server
  // is asked on each call.
  if (record->foreign_x_window) return korvo::win::x11::WindowExists(record->foreign_x_window);
  return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  // Qt counts a minimised window as visible, so this can be true together with IsIconic.
  return widget && widget->isVisible();
}

BOOL IsIconic(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  return widget && widget->isMinimized();
}

BOOL IsZoomed(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  return widget && widget->isMaximized();
}

// Works in a fixed order: WM_DESTROY to the window, then to the registered widgets below it, then
// the record goes, then the widget is hidden and deleted later. The messages need the record to
// find their handler, so ForgetWindow must not move up. The QPointer is tested again after each
// stage because a handler may have deleted the widget.
BOOL DestroyWindow(HWND hwnd) {
  QPointer<QWidget> widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  SendMessageW(hwnd, WM_DESTROY, 0, 0);
  // Then the windows inside it and the windows it owns.
  if (widget) {
    for (QWidget* inner : widget->findChildren<QWidget*>()) {
      if (HWND inner_hwnd = korvo::win::HandleOfWidget(inner)) {
        SendMessageW(inner_hwnd, WM_DESTROY, 0, 0);
      }
    }
  }
  korvo::win::ForgetWindow(hwnd);
  // Later: the window may be ending from inside one of its own events, or
  // under a page's dialog whose caller still uses what it holds.
  if (widget) {
    korvo::win::HideHandingFocusToOwner(widget);
    // Captured as a QPointer: if a Qt parent deletes the widget before this runs, the pointer is
    // null and the delete does nothing.
    korvo::win::AfterNestedLoops([widget] { delete widget.data(); });
  }
  return TRUE;
}

// Returns whether the window was visible before the call, not whether the command worked. Any
// command on a window of this process, SW_HIDE included, clears show_pending.
BOOL ShowWindow(HWND hwnd, int command) {
  korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) {
    return korvo::win::ShowForeignWindow(record->foreign_x_window, command);
  }
  record->show_pending = false;
  QWidget* widget = record->widget;
  const BOOL was_visible = widget->isVisible();
  switch (command) {
    case SW_HIDE:
      korvo::win::HideHandingFocusToOwner(widget);
      break;
    case SW_MINIMIZE:
      // Unlike the cases that show the window, this one does not bring it to the front, which
      // would work against minimising it.
      widget->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      korvo::win::ShowMaximizedByProgram(widget);
      korvo::win::BringToFront(widget);
      break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      korvo::win::ShowNormalByProgram(widget);
      korvo::win::BringToFront(widget);
      break;
    default:
      widget->show();
      korvo::win::BringToFront(widget);
      break;
  }
  return was_visible;
}

BOOL SetForegroundWindow(HWND hwnd) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return FALSE;
  if (record->foreign_x_window) {
    korvo::win::x11::ActivateWindow(record->foreign_x_window);
    return TRUE;
  }
  // The handle may be that of an inner widget, which BringToFront ignores, so its top-level window
  // is taken.
  korvo::win::BringToFront(record->widget->window());
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  // A top-level window is placed in screen coordinates by SetWindowPos; an inner widget takes
  // coordinates relative to its parent, which setGeometry expects.
  if (widget->isWindow()) return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
  widget->setGeometry(x, y, width, height);
  if (repaint) widget->update();
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !rect) return FALSE;
  *rect = RECT{0, 0, widget->width(), widget->height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !rect) return FALSE;
  *rect = korvo::win::ToRect(widget->isWindow()
                                 ? korvo::win::OuterGeometryOf(widget)
                                 : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return nullptr;
  // The search starts at the Qt parent, so the window's own handle is not the answer.
  return korvo::win::HandleOfWidgetOrAncestor(widget->parentWidget());
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget) return FALSE;
  widget->setWindowTitle(korvo::win::ToQString(text));
  return TRUE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size) {
  QWidget* widget = WidgetFromHandle(hwnd);
  if (!widget || !buffer || size <= 0) return 0;
  return int(korvo::win::CopyToBuffer(widget->windowTitle().toStdWString(), buffer, size));
}

long GetWindowLongW(HWND hwnd, int index) {
  const korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || index != GWL_STYLE) return 0;
  const bool visible = record->widget && record->widget->isVisible();
  // WS_VISIBLE comes from the widget, not from the stored style: a style stored with the bit set
  // reads back without it while the widget is hidden.
  return long((record->style & ~WS_VISIBLE) | (visible ? WS_VISIBLE : 0));
}

long SetWindowLongW(HWND hwnd, int index, long value) {
  korvo::win::WindowRecord* record = FindWindowRecord(hwnd);
  if (!record || index != GWL_STYLE) return 0;
  // Read through GetWindowLongW so that the returned style carries the actual visibility. The new
  // value is only stored; setting WS_VISIBLE here shows nothing.
  const long previous = GetWindowLongW(hwnd, index);
  record->style = DWORD(value);
  return previous;
}

// CWnd.

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr};
// Holds a marker value in place of a window, for use as the insert_after of SetWindowPos, which
// passes its m_hWnd on.
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() = default;
CWnd::CWnd(HWND hwnd) : m_hWnd(hwnd) {}

// Only the object attached to the handle ends the window. Temporary objects from FromHandle and
// wndNoTopMost merely carry a handle, so they leave here at once.
CWnd::~CWnd() {
  if (korvo::win::AttachedWindowObject(m_hWnd) != this) return;
  // The window must not outlive the object that handles it.
  korvo::win::DetachWindowObject(this);
  ::DestroyWindow(m_hWnd);
}

const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }

// Gives the window up without ending it: with m_hWnd null, this object's destructor no longer
// reaches the window.
HWND CWnd::Detach() {
  const HWND hwnd = m_hWnd;
  korvo::win::DetachWindowObject(this);
  m_hWnd = nullptr;
  return hwnd;
}

// The root of the chain of maps. The entry with a null handler ends the search through the
// entries, and the null base map ends the walk through the classes.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

// Looks for the attached object first, so that callers get the real derived object where there is
// one. Otherwise a plain CWnd is made once and kept, and later calls for the handle find it again.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (CWnd* attached = korvo::win::AttachedWindowObject(hwnd)) return attached;
  if (CWnd* temporary = korvo::win::TemporaryWindowObject(hwnd)) return temporary;
  return korvo::win::KeepTemporaryWindowObject(hwnd, std::unique_ptr<CWnd>(new CWnd(hwnd)));
}

// Searches the message maps from the object's own class towards CWnd and runs the first match, so
// a derived entry hides a base one. Without a match, WM_COMMAND is offered to OnCommand, and a
// nonzero answer there ends it with result 0. Everything else goes to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // Kept for Default(); messages sent from inside a handler nest.
  const CurrentMessage outer = current_message_;
  current_message_ = {message, wparam, lparam};
  LRESULT result = 0;
  const AFX_MSGMAP_ENTRY* entry = nullptr;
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
  // Restores the outer message: if a WM_SIZE handler sends WM_CLOSE to its own window and then
  // calls Default(), the default handling must see WM_SIZE again.
  current_message_ = outer;
  return result;
}

LRESULT CWnd::Default() {
  return DefWindowProc(current_message_.message, current_message_.wparam, current_message_.lparam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::DefWindowProcW(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::OnCommand(WPARAM wparam, LPARAM lparam) { return FALSE; }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags) {
  return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, width, height,
                        flags);
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::CenterWindow(CWnd* alternate_owner) {
  if (!WidgetFromHandle(m_hWnd)) return;
  korvo::win::CenterWindowOver(m_hWnd,
                               alternate_owner ? alternate_owner->m_hWnd : ::GetParent(m_hWnd));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
  const DWORD style = DWORD(GetWindowLongW(m_hWnd, GWL_STYLE));
  // Removal comes first, so a bit named in both ends up set: style 0x5 with remove 0x3 and add 0x2
  // gives 0x4, then 0x6.
  const DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  SetWindowLongW(m_hWnd, GWL_STYLE, long(changed));
  // With flags given, SetWindowPos is called for their effect alone; the added flags keep size,
  // place, stacking and activation as they are.
  if (flags) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  }
  return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  // A revert yields a null handle, so the caller gets a null CMenu and must call again with FALSE
  // for the new menu.
  return korvo::win::MenuObject(::GetSystemMenu(m_hWnd, revert));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::SendMessageW(m_hWnd, message, wparam, lparam);
}

BOOL CWnd::DestroyWindow() {
  // WM_DESTROY reaches this object through the window's handler.
  const BOOL destroyed = ::DestroyWindow(m_hWnd);
  // Detached only after the window has ended, the reverse of the destructor: here the derived
  // object is still whole and can handle WM_DESTROY.
  korvo::win::DetachWindowObject(this);
  m_hWnd = nullptr;
  return destroyed;
}
