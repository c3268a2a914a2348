// Frames and sizes of top-level windows for the program: the caption on or
// off, client and outer sizes, maximising by the program, and SetWindowPos.
// Only used on the UI thread; implemented in window_frame.cc, with what waits
// for the window manager in frame_keepers.cc.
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
// A top-level window's place and outer size in screen coordinates: what the
// program asked for last (within the window system's limits) until the window
// manager has framed the window, then the frame it drew.
QRect OuterGeometryOf(QWidget* window);

}  // namespace korvo::win
