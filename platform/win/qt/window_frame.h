// The frame of top-level windows: caption on or off, and outer sizes.
#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// The frame hints of a style: without WS_CAPTION frameless, else a title bar
// with a close box when the style has WS_SYSMENU (never minimise or maximise
// boxes, which the styles in use do not ask for).
Qt::WindowFlags FrameFlagsOf(DWORD style);
// Shows the style's caption choice in the window flags: without WS_CAPTION
// the window is frameless. A visible window stays visible.
void ApplyStyleToWindowFlags(QWidget* window, DWORD style);
// Gives a top-level window its client size. A window whose style has no
// sizing border (WS_THICKFRAME) keeps that size for the user: its size hints
// fix it, so the window manager offers neither resizing nor maximising.
void SetClientSize(QWidget* window, QSize client);
// Maximises the window for the program, sizing border or not.
void ShowMaximizedByProgram(QWidget* window);
// Shows the window in its normal state, at the size it had before it was
// maximised, fixed again where the style says so.
void ShowNormalByProgram(QWidget* window);
// Gives a top-level window the outer size, frame included. Before a captioned
// window is mapped its frame is not known: the size is applied again once the
// window manager has framed it.
void ResizeToOuterSize(QWidget* window, QSize outer);
// Places a top-level window's outer top-left corner, frame included, again
// once the window manager has framed the window.
void MoveOuterTo(QWidget* window, QPoint top_left);
// The outer size of a top-level window: the one asked for last until the
// window manager has framed the window, then the real one.
QSize OuterSizeOf(const QWidget* window);

}  // namespace korvo::win
