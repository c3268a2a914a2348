// The frame of top-level windows: caption on or off, and outer sizes.
#pragma once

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
// Gives a top-level window the outer size, frame included. Before a captioned
// window is mapped its frame is not known: the size is applied again once the
// window manager has framed it.
void ResizeToOuterSize(QWidget* window, QSize outer);

}  // namespace korvo::win
