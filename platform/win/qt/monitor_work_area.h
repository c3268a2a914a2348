// A monitor's work area from what the desktop publishes on the display, all
// in the display's device pixels: the monitor without the docks and panels
// that lie on it. Window managers publish one work area for the whole
// desktop (_NET_WORKAREA), which a panel on another monitor cuts too.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvo::win {

// The window manager's own work area of the monitor, where it publishes one
// per monitor (_GTK_WORKAREAS_Dn: x, y, width, height each): the one that
// lies inside the monitor.
std::optional<QRect> PublishedWorkAreaOf(const QRect& monitor,
                                         const std::vector<std::uint32_t>& work_areas);

// The monitor without what each dock reserves on it. A strut is a dock's
// _NET_WM_STRUT_PARTIAL (left, right, top, bottom, then where along each edge
// it lies) or _NET_WM_STRUT (the four alone, along the whole edge), measured
// from the edges of the screen of the given size.
QRect MonitorWithoutStruts(const QRect& monitor, const QSize& screen,
                           const std::vector<std::vector<std::uint32_t>>& struts);

}  // namespace korvo::win
