// The Qt side of window handles, for the layer above that makes widgets of
// its own (the engine's browser views): a handle names a live widget (or
// another process's X window) and the code that receives its messages.
// Implemented in qt/registered_widgets.cc.
#pragma once

#include <functional>

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// Receives the messages sent or posted to a window.
using MessageHandler = std::function<LRESULT(UINT message, WPARAM wparam, LPARAM lparam)>;

// Gives the widget a new handle. The handle dies with the widget. Messages
// without a handler get DefWindowProcW.
HWND RegisterWidget(QWidget* widget, MessageHandler handler);
// The widget of a live handle of this process, or null.
QWidget* WidgetFromHandle(HWND hwnd);

}  // namespace korvo::win
