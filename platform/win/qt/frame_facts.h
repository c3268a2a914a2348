// What the window system says of a top-level window's frame, size and place:
// the frame the window manager drew, in the program's pixels or the
// display's device pixels, and the outer size the window has or will have.
// Only used on the UI thread; implemented in frame_facts.cc.
#pragma once

#include <QMarginsF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <optional>

class QScreen;
class QWidget;

namespace korvo::win {

bool HasCaption(const QWidget* window);
// Whether the user may resize it: its style has a sizing border.
bool UserSizable(const QWidget* window);
// The window's screen; the primary screen without a window.
QScreen* ScreenOf(const QWidget* window);

// The frame the window manager drew, once it has framed the window, in the
// program's coordinates: the window manager draws it in device pixels. A
// window without its native window (not shown yet, or closed) has none.
std::optional<QMarginsF> KnownFrame(QWidget* window);
// The frame as the window manager drew it, else as Qt expects it.
QMarginsF FrameOf(QWidget* window);

// The client size for the outer size within the window's tracking limits on
// its screen (outer_size.h).
QSize ClientSizeFor(const QWidget* window, QSize outer, const QMarginsF& frame);
// The outer size of a top-level window: the one asked for last, within the
// limits, until the window manager has framed the window, then the real one.
QSize OuterSizeOf(QWidget* window);
// Whether the window's outer size is still unknown: a captioned window on
// the display before the window manager has framed it, and that the window
// manager could not tell its frame when asked.
bool OuterSizeUnknown(QWidget* window);

// A point of the display's device pixels in the program's coordinates: a
// screen's top-left corner is the same in both, distances scale.
QPointF FromDevicePixels(const QWidget* window, QPoint device);
// The window's client area in device pixels, as the X server has it.
std::optional<QRect> DeviceClientRectOf(QWidget* window);
// The window's outer rectangle in device pixels, frame included, as the X
// server and the window manager have it.
std::optional<QRect> DeviceOuterRectOf(QWidget* window);

}  // namespace korvo::win
