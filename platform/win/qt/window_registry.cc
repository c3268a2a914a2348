#include "qt/window_registry.h"

#include <QCoreApplication>
#include <unordered_map>

namespace korvo::win {
namespace {

// Every window of the run, by handle.
std::unordered_map<HWND, WindowRecord>& Records() {
  // Elements of an unordered_map stay where they are when it grows, so a pointer from
  // FindWindowRecord survives the adding of other windows.
  static std::unordered_map<HWND, WindowRecord> records;
  return records;
}

// Window objects attached to their windows (not owned).
std::map<HWND, CWnd*>& AttachedObjects() {
  static std::map<HWND, CWnd*> objects;
  return objects;
}

// Objects made by FromHandle for windows without one.
std::map<HWND, std::unique_ptr<CWnd>>& TemporaryObjects() {
  static std::map<HWND, std::unique_ptr<CWnd>> objects;
  return objects;
}

// Handles count up and are never given twice in a run.
HWND NewHandle() {
  // The first handle is 0x10004, the next 0x10008.
  static std::uintptr_t last_handle = 0x10000;
  last_handle += 4;
  return reinterpret_cast<HWND>(last_handle);
}

DWORD InitialStyle(const QWidget* widget) {
  if (!widget->isWindow()) return WS_CHILD;
  const bool frameless = widget->windowFlags().testFlag(Qt::FramelessWindowHint);
  return frameless ? WS_POPUP : WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

// Replaces the code that receives the window's messages.
void SetMessageHandler(HWND hwnd, MessageHandler handler) {
  if (WindowRecord* record = FindWindowRecord(hwnd)) record->handler = std::move(handler);
}

}  // namespace

HWND AddWidgetRecord(QWidget* widget, MessageHandler handler) {
  const HWND hwnd = NewHandle();
  Records()[hwnd] = WindowRecord{widget, 0, std::move(handler), InitialStyle(widget), {}};
  // The lambda holds the handle, not the widget, and erasing a handle that ForgetWindow already
  // removed does nothing.
  QObject::connect(widget, &QObject::destroyed, QCoreApplication::instance(),
                   [hwnd] { Records().erase(hwnd); });
  return hwnd;
}

WindowRecord* FindWindowRecord(HWND hwnd) {
  auto found = Records().find(hwnd);
  if (found == Records().end()) return nullptr;
  // A widget already on its way out (deleted, not yet erased) is dead.
  if (!found->second.foreign_x_window && !found->second.widget) return nullptr;
  return &found->second;
}

HWND HandleOfWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  for (const auto& [hwnd, record] : Records()) {
    if (record.widget == widget) return hwnd;
  }
  return nullptr;
}

WindowGeometry* GeometryOf(const QWidget* widget) {
  WindowRecord* record = FindWindowRecord(HandleOfWidget(widget));
  return record ? &record->geometry : nullptr;
}

HWND HandleOfWidgetOrAncestor(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (HWND hwnd = HandleOfWidget(widget)) return hwnd;
  }
  return nullptr;
}

HWND HandleOfNativeWindow(std::uint32_t x_window) {
  for (const auto& [hwnd, record] : Records()) {
    const QWidget* widget = record.widget;
    if (record.foreign_x_window == x_window) return hwnd;
    if (widget && widget->isWindow() && widget->testAttribute(Qt::WA_WState_Created) &&
        widget->internalWinId() == x_window) {
      return hwnd;
    }
  }
  const HWND hwnd = NewHandle();
  // No destroyed signal ends a foreign window's record, so later calls with the same X window find
  // it in the loop above.
  Records()[hwnd] = WindowRecord{nullptr, x_window, nullptr, WS_POPUP, {}};
  return hwnd;
}

void ForgetWindow(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return;
  // Taken before the erase, which destroys the record that holds it.
  QWidget* widget = record->widget;
  Records().erase(hwnd);
  if (!widget) return;
  // The search is recursive, so widgets nested at any depth lose their handles too.
  for (QWidget* inner : widget->findChildren<QWidget*>()) {
    if (HWND inner_hwnd = HandleOfWidget(inner)) Records().erase(inner_hwnd);
  }
}

void AttachWindowObject(CWnd* object, HWND hwnd) {
  // Must run while m_hWnd still names the old window, whose handler is emptied here. The new
  // handler keeps a bare pointer, so the object has to be detached before it is deleted.
  DetachWindowObject(object);
  object->m_hWnd = hwnd;
  AttachedObjects()[hwnd] = object;
  SetMessageHandler(hwnd, [object](UINT message, WPARAM wparam, LPARAM lparam) {
    return object->WindowProc(message, wparam, lparam);
  });
}

void DetachWindowObject(CWnd* object) {
  auto found = AttachedObjects().find(object->m_hWnd);
  // If a second object has since been attached to the same handle, detaching the first must not
  // cut the second one's link.
  if (found == AttachedObjects().end() || found->second != object) return;
  AttachedObjects().erase(found);
  SetMessageHandler(object->m_hWnd, nullptr);
}

CWnd* AttachedWindowObject(HWND hwnd) {
  const auto found = AttachedObjects().find(hwnd);
  return found == AttachedObjects().end() ? nullptr : found->second;
}

CWnd* TemporaryWindowObject(HWND hwnd) {
  const auto found = TemporaryObjects().find(hwnd);
  return found == TemporaryObjects().end() ? nullptr : found->second.get();
}

CWnd* KeepTemporaryWindowObject(HWND hwnd, std::unique_ptr<CWnd> object) {
  // A temporary object already kept for this handle is destroyed by the assignment below, so
  // pointers to it end here.
  auto& kept = TemporaryObjects()[hwnd];
  kept = std::move(object);
  if (const WindowRecord* record = FindWindowRecord(hwnd); record && record->widget) {
    QObject::connect(record->widget.data(), &QObject::destroyed, QCoreApplication::instance(),
                     [hwnd] { TemporaryObjects().erase(hwnd); });
  }
  return kept.get();
}

}  // namespace korvo::win
