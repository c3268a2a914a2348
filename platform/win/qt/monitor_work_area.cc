/*
 * Works out the usable part of a monitor in two independent ways: by picking the published area
 * that fits inside it, or by cutting off the strips that docks reserve. For the second, each strut
 * is brought to the twelve-field form, turned into one rectangle per edge, and applied only if it
 * touches the monitor.
 */
#include "qt/monitor_work_area.h"

#include <algorithm>

namespace korvo::win {
namespace {

// A strut's fields (_NET_WM_STRUT_PARTIAL's order).
enum StrutField {
  kLeft,
  kRight,
  kTop,
  kBottom,
  kLeftStartY,
  kLeftEndY,
  kRightStartY,
  kRightEndY,
  kTopStartX,
  kTopEndX,
  kBottomStartX,
  kBottomEndX,
  kStrutFields
};

// A strut with its spans; the four-value form spans the whole edges.
std::vector<std::uint32_t> WithSpans(const std::vector<std::uint32_t>& strut, const QSize& screen) {
  if (strut.size() >= kStrutFields) return strut;
  // The start fields stay 0, and the ends become the last pixel: 1919 and 1079 on a 1920 by 1080
  // screen.
  std::vector<std::uint32_t> full(kStrutFields, 0);
  std::copy(strut.begin(), strut.end(), full.begin());
  const std::uint32_t last_x = std::uint32_t(std::max(screen.width() - 1, 0));
  const std::uint32_t last_y = std::uint32_t(std::max(screen.height() - 1, 0));
  full[kLeftEndY] = full[kRightEndY] = last_y;
  full[kTopEndX] = full[kBottomEndX] = last_x;
  return full;
}

// What a dock reserves along one edge, as a rectangle of the screen.
QRect ReservedAlong(StrutField edge, const std::vector<std::uint32_t>& strut, const QSize& screen) {
  const int depth = int(strut[edge]);
  const auto at = [&](StrutField field) { return int(strut[field]); };
  switch (edge) {
    case kLeft:
      // QRect built from two points includes both corners, hence the -1: a depth of 30 covers
      // columns 0 to 29.
      return QRect(QPoint(0, at(kLeftStartY)), QPoint(depth - 1, at(kLeftEndY)));
    case kRight:
      return QRect(QPoint(screen.width() - depth, at(kRightStartY)),
                   QPoint(screen.width() - 1, at(kRightEndY)));
    case kTop:
      return QRect(QPoint(at(kTopStartX), 0), QPoint(at(kTopEndX), depth - 1));
    default:
      return QRect(QPoint(at(kBottomStartX), screen.height() - depth),
                   QPoint(at(kBottomEndX), screen.height() - 1));
  }
}

}  // namespace

std::optional<QRect> PublishedWorkAreaOf(const QRect& monitor,
                                         const std::vector<std::uint32_t>& work_areas) {
  // A trailing group of fewer than four values is ignored.
  for (std::size_t i = 0; i + 4 <= work_areas.size(); i += 4) {
    const QRect area(int(work_areas[i]), int(work_areas[i + 1]), int(work_areas[i + 2]),
                     int(work_areas[i + 3]));
    // An area spanning two monitors is not contained in either, so it is passed over.
    if (!area.isEmpty() && monitor.contains(area)) return area;
  }
  return std::nullopt;
}

QRect MonitorWithoutStruts(const QRect& monitor, const QSize& screen,
                           const std::vector<std::vector<std::uint32_t>>& struts) {
  QRect area = monitor;
  for (const std::vector<std::uint32_t>& given : struts) {
    if (given.size() < 4) continue;
    const std::vector<std::uint32_t> strut = WithSpans(given, screen);
    for (const StrutField edge : {kLeft, kRight, kTop, kBottom}) {
      if (strut[edge] == 0) continue;
      const QRect reserved = ReservedAlong(edge, strut, screen);
      // With two 1920-wide monitors side by side, a bottom strut spanning x 1920 to 3839 leaves
      // the left one whole.
      if (!reserved.intersects(monitor)) continue;
      // Docks on the same edge do not add up: the deepest one decides, whatever their order.
      if (edge == kLeft) area.setLeft(std::max(area.left(), reserved.right() + 1));
      if (edge == kRight) area.setRight(std::min(area.right(), reserved.left() - 1));
      if (edge == kTop) area.setTop(std::max(area.top(), reserved.bottom() + 1));
      if (edge == kBottom) area.setBottom(std::min(area.bottom(), reserved.top() - 1));
    }
  }
  return area;
}

}  // namespace korvo::win
