#include "qt/window_properties.h"

#include <QApplication>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "qt/window_registry.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

std::string AtomName(const std::wstring& name) {
  return QString::fromStdWString(name).toStdString();
}

// The native top-level window that carries the widget's properties, or 0 when
// there is none yet (it gets them when it is made).
x11::XWindow NativeTopLevel(const WindowRecord& record) {
  if (!x11::Available() || !record.widget) return 0;
  const QWidget* window = record.widget->window();
  if (!window->testAttribute(Qt::WA_WState_Created)) return 0;
  return x11::XWindow(window->internalWinId());
}

// X properties hold 32 bits; the value in this process keeps the whole handle.
std::uint32_t PropertyValue(HANDLE value) {
  return std::uint32_t(reinterpret_cast<std::uintptr_t>(value));
}

// The X server's top-level windows, so that the windows of other processes
// are found too. Without X, the top-level windows of this process.
std::vector<HWND> TopLevelHandles() {
  std::vector<HWND> handles;
  if (x11::Available()) {
    for (const auto window : x11::TopLevelClientWindows()) {
      handles.push_back(HandleOfNativeWindow(window));
    }
    return handles;
  }
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (HWND hwnd = HandleOfWidget(window)) handles.push_back(hwnd);
  }
  return handles;
}

}  // namespace

void PublishWindowProperties(HWND hwnd) {
  const WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return;
  const x11::XWindow native = NativeTopLevel(*record);
  if (!native) return;
  for (const auto& [name, value] : record->properties) {
    x11::SetCardinalProperty(native, AtomName(name), PropertyValue(value));
  }
}

}  // namespace korvo::win

BOOL EnumWindows(WNDENUMPROC callback, LPARAM context) {
  if (!callback) return FALSE;
  for (HWND hwnd : korvo::win::TopLevelHandles()) {
    if (!callback(hwnd, context)) break;
  }
  return TRUE;
}

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value) {
  korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  // Another process's windows are read-only here.
  if (!record || !record->widget || !name) return FALSE;
  record->properties[name] = value;
  if (const auto native = korvo::win::NativeTopLevel(*record)) {
    korvo::win::x11::SetCardinalProperty(native, korvo::win::AtomName(name),
                                         korvo::win::PropertyValue(value));
  }
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  const korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !name) return nullptr;
  if (record->foreign_x_window) {
    const auto value =
        korvo::win::x11::ReadCardinalProperty(record->foreign_x_window, korvo::win::AtomName(name));
    return value ? reinterpret_cast<HANDLE>(std::uintptr_t(*value)) : nullptr;
  }
  const auto found = record->properties.find(name);
  return found == record->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !record->widget || !name) return nullptr;
  const auto found = record->properties.find(name);
  if (found == record->properties.end()) return nullptr;
  const HANDLE value = found->second;
  record->properties.erase(found);
  if (const auto native = korvo::win::NativeTopLevel(*record)) {
    korvo::win::x11::DeleteProperty(native, korvo::win::AtomName(name));
  }
  return value;
}
