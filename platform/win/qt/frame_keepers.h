// Keepers that hold what the program asked of a top-level window until the
// window manager has carried it out: the outer size, place and centring
// wait for the frame (_NET_FRAME_EXTENTS), and at a scale other than 1 the
// window is then placed again in device pixels. Each keeper lives as a child
// of its window; what it keeps is in the window's record (WindowGeometry).
// Only used on the UI thread; implemented in frame_keepers.cc.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "win/windows.h"

class QWidget;

namespace korvo::win {

// The outer size, the outer top-left corner, or the centring over the owner
// (null: the work area), applied again until the window has it.
void KeepOuterSize(QWidget* window, QSize outer);
void KeepOuterPosition(QWidget* window, QPoint top_left);
void KeepCentredOver(QWidget* window, HWND owner);

// Keeps the window's client area at the device rectangle from now on.
void KeepDeviceGeometry(QWidget* window, const QRect& device);

}  // namespace korvo::win
