// Widgets the layer above makes into windows (its browser views): a handle
// and its record, and the Qt events that become the window's messages.
#include <QWidget>

#include "qt/window_events.h"
#include "qt/window_registry.h"
#include "win/widget_handles.h"

namespace korvo::win {

HWND RegisterWidget(QWidget* widget, MessageHandler handler) {
  const HWND hwnd = AddWidgetRecord(widget, std::move(handler));
  WatchWindowEvents(widget, hwnd);
  return hwnd;
}

QWidget* WidgetFromHandle(HWND hwnd) {
  const WindowRecord* record = FindWindowRecord(hwnd);
  return record ? record->widget.data() : nullptr;
}

}  // namespace korvo::win
