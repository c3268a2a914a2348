// Frames and positions of top-level windows: the caption on or off, outer
// sizes (frame included) kept until the window manager has framed the window,
// centring, owned windows and the work area. Only used on the UI thread.
#pragma once

#include <QRect>
#include <QSize>
#include <Qt>

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// The frame hints of a style: without WS_CAPTION frameless, else a title bar
// with a close box when the style has WS_SYSMENU (never minimise or maximise
// boxes, which the styles in use do not ask for).
Qt::WindowFlags FrameFlagsOf(DWORD style);
// Gives a top-level window its client size. A window whose style has no
// sizing border (WS_THICKFRAME) keeps that size for the user: its size hints
// fix it, so the window manager offers neither resizing nor maximising.
void SetClientSize(QWidget* window, QSize client);
// Maximises the window for the program, sizing border or not.
void ShowMaximizedByProgram(QWidget* window);
// Shows the window in its normal state, at the size it had before it was
// maximised, fixed again where the style says so.
void ShowNormalByProgram(QWidget* window);
// Places the window's frame in the middle of the owner's (of the work area
// without an owner), kept inside the work area of the owner's screen.
void CenterWindowOver(HWND hwnd, HWND owner);
// A top-level window's place and outer size in screen coordinates: what the
// program asked for last (within the window system's limits) until the window
// manager has framed the window, then the frame it drew.
QRect OuterGeometryOf(QWidget* window);
// The window, made as a Qt::Dialog, becomes a child window of the owner in Qt
// (destroyed with it) and transient for it on the display, kept in front of
// it: Qt marks a dialog transient as it maps it. Without a taskbar button of
// its own it is left out of task bars; with one it is a normal window to the
// window manager. Both every time it is shown.
void MakeOwnedWindow(QWidget* window, QWidget* owner, bool taskbar_button);
// Whether the window is owned and has no taskbar button of its own: a dialog
// to the user.
bool IsOwnedDialog(const QWidget* window);

}  // namespace korvo::win
