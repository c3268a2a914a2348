// The registry of window handles: one record per live handle, for a widget of
// this process or another process's X window, and the framework's window
// objects linked to handles. Only used on the UI thread.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "win/afxwin.h"
#include "win/widget_handles.h"

namespace korvo::win {

// What the program asked of a top-level window's size and place, kept until
// the window manager has carried it out (qt/frame_keepers.cc).
struct WindowGeometry {
  // What the program asked for last, in outer terms, until the window has it.
  std::optional<QSize> pending_outer_size;
  std::optional<QPoint> pending_outer_position;
  // The owner to centre the window over once its frame, and so its outer
  // size, is known; a null handle for the work area.
  std::optional<HWND> pending_centre_over;
  // The outer size the program asked for last, and the owner (null for the
  // work area) it centred the window over since it last placed it: what a
  // captioned window keeps to in device pixels.
  std::optional<QSize> asked_outer_size;
  std::optional<HWND> centred_over;
  // The device rectangle of the window's client area, which at a scale other
  // than 1 the program's coordinates only come near.
  std::optional<QRect> device_geometry;
  // The fixed client size of a window without a sizing border while the
  // program has it maximised.
  std::optional<QSize> fixed_size_before_maximized;

  bool HasPending() const {
    return pending_outer_size || pending_outer_position || pending_centre_over;
  }
};

struct WindowRecord {
  QPointer<QWidget> widget;                   // null for another process's window
  std::uint32_t foreign_x_window;             // the X window of another process's window, else 0
  MessageHandler handler;                     // empty: DefWindowProcW
  DWORD style;                                // GWL_STYLE; WS_VISIBLE is read from the widget
  std::map<std::wstring, HANDLE> properties;  // SetPropW values of this process
  bool show_pending = false;                  // its template's WS_VISIBLE, not yet acted on
  WindowGeometry geometry = {};               // of a top-level window
};

// A new handle and its record for the widget; the record goes with the
// widget.
HWND AddWidgetRecord(QWidget* widget, MessageHandler handler);
// The record of a live handle, or null. Valid until the handle dies.
WindowRecord* FindWindowRecord(HWND hwnd);
// The geometry kept for a registered widget; null for any other.
WindowGeometry* GeometryOf(const QWidget* widget);
// The handle of a registered widget, or null.
HWND HandleOfWidget(const QWidget* widget);
// The nearest registered widget at or above the widget, or null.
HWND HandleOfWidgetOrAncestor(const QWidget* widget);
// The handle of an X top-level window: this process's own handle when the
// window is one of ours, else a handle for the foreign window (the same one
// each time).
HWND HandleOfNativeWindow(std::uint32_t x_window);
// Ends the handle now and every registered handle of widgets inside it (the
// widgets themselves are deleted by the caller).
void ForgetWindow(HWND hwnd);

// Makes the object the window's own: its messages go to the object's
// WindowProc and FromHandle returns it. A window the object had before is left
// to its default handling.
void AttachWindowObject(CWnd* object, HWND hwnd);
// Ends the link; the window, if it lives on, gets the default handling.
void DetachWindowObject(CWnd* object);
// The object attached to the window, or null (not owned).
CWnd* AttachedWindowObject(HWND hwnd);
// The temporary object FromHandle made for a window without an attached
// one, or null.
CWnd* TemporaryWindowObject(HWND hwnd);
// Keeps the temporary object for as long as the window of this process lives
// (for the rest of the run for another process's window) and returns it.
CWnd* KeepTemporaryWindowObject(HWND hwnd, std::unique_ptr<CWnd> object);

}  // namespace korvo::win
