// The registry of window handles as the Qt side sees it: one record per live
// handle, for a widget of this process or another process's X window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>

#include "win/widget_handles.h"

namespace korvo::win {

struct WindowRecord {
  QPointer<QWidget> widget;                   // null for another process's window
  std::uint32_t foreign_x_window;             // the X window of another process's window, else 0
  MessageHandler handler;                     // empty: DefWindowProcW
  DWORD style;                                // GWL_STYLE; WS_VISIBLE is read from the widget
  std::map<std::wstring, HANDLE> properties;  // SetPropW values of this process
};

// The record of a live handle, or null. Valid until the handle dies.
WindowRecord* FindWindowRecord(HWND hwnd);
// The handle of a registered widget, or null.
HWND HandleOfWidget(const QWidget* widget);
// The nearest registered widget at or above the widget, or null.
HWND HandleOfWidgetOrAncestor(const QWidget* widget);
// The handle of an X top-level window: this process's own handle when the
// window is one of ours, else a handle for the foreign window (the same one
// each time).
HWND HandleOfNativeWindow(std::uint32_t x_window);
// Replaces the code that receives the window's messages.
void SetMessageHandler(HWND hwnd, MessageHandler handler);
// Ends the handle now and every registered handle of widgets inside it (the
// widgets themselves are deleted by the caller).
void ForgetWindow(HWND hwnd);

}  // namespace korvo::win
