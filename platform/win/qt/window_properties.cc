#include "win/qt/window_properties.h"

#include <QString>

#include "win/qt/window_table.h"
#include "win/qt/x11_window_system.h"

namespace {

using korvo::win::WindowRecord;

std::string AtomName(const std::wstring& name) {
  return QString::fromStdWString(name).toStdString();
}

// The native top-level window that carries the widget's properties, or 0 when
// there is none yet (it gets them when it is made).
korvo::win::x11::XWindow NativeTopLevel(const WindowRecord& record) {
  if (!korvo::win::x11::Available() || !record.widget) return 0;
  const QWidget* window = record.widget->window();
  if (!window->testAttribute(Qt::WA_WState_Created)) return 0;
  return korvo::win::x11::XWindow(window->internalWinId());
}

// X properties hold 32 bits; the value in this process keeps the whole handle.
std::uint32_t PropertyValue(HANDLE value) {
  return std::uint32_t(reinterpret_cast<std::uintptr_t>(value));
}

}  // namespace

namespace korvo::win {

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

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value) {
  WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  // Another process's windows are read-only here.
  if (!record || !record->widget || !name) return FALSE;
  record->properties[name] = value;
  if (const auto native = NativeTopLevel(*record)) {
    korvo::win::x11::SetCardinalProperty(native, AtomName(name), PropertyValue(value));
  }
  return TRUE;
}

HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
  const WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !name) return nullptr;
  if (record->foreign_x_window) {
    const auto value =
        korvo::win::x11::ReadCardinalProperty(record->foreign_x_window, AtomName(name));
    return value ? reinterpret_cast<HANDLE>(std::uintptr_t(*value)) : nullptr;
  }
  const auto found = record->properties.find(name);
  return found == record->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
  WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !record->widget || !name) return nullptr;
  const auto found = record->properties.find(name);
  if (found == record->properties.end()) return nullptr;
  const HANDLE value = found->second;
  record->properties.erase(found);
  if (const auto native = NativeTopLevel(*record)) {
    korvo::win::x11::DeleteProperty(native, AtomName(name));
  }
  return value;
}
