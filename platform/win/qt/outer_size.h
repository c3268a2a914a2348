// The arithmetic of a top-level window's outer size (client area plus the
// window manager's frame) and place, within the window system's tracking
// limits. Pure; implemented in outer_size.cc.
#pragma once

#include <QMarginsF>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <optional>

namespace korvo::win {

// The smallest outer size of a captioned window: room for the caption's
// icon, title and close box, the window system's minimum tracking size.
inline constexpr QSize kMinimumCaptionedSize(136, 39);

// The frame's width and height together.
QSizeF FrameSize(const QMarginsF& frame);

// The outer size of a client size within the frame.
QSize GrownBy(QSize client, const QMarginsF& frame);

// The client size for an outer size the program asks for, within the window
// system's tracking limits whatever it asks (zero, negative, far beyond any
// screen): at least the minimum of a captioned window and one pixel of client
// area, at most the work area plus the frame, so the client area never
// exceeds the work area (without a screen, the minimum). The frame is taken
// whole and the client size rounded once: at a fractional scale the window
// manager's frame is a fraction of the program's pixels.
QSize ClientSizeWithinLimits(QSize outer, const QMarginsF& frame, bool captioned,
                             std::optional<QSize> work_area);

// The same limits in device pixels, for a captioned window whose frame (its
// width and height together) the window manager drew there: the outer size
// for the size asked for in the program's pixels at the scale.
QSize DeviceOuterSizeWithinLimits(QSize asked, qreal ratio, QSize frame, QSize work_area);

// The top-left corner that centres a rectangle of the size over another,
// their right and bottom edges excluded, kept inside the work area.
QPoint CentredCorner(const QRect& over, QSize size, const QRect& work_area);

}  // namespace korvo::win
