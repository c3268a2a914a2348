/*
 * Sorts a reported rectangle by its distance from the asked one, then derives the next state from
 * that; nothing is stored here, so the caller holds the placement and the correction budget.
 */
#include "qt/device_placement.h"

#include <cmath>

namespace korvo::win {

PlacementReport ReportOf(const QRect& asked, const QRect& reported, qreal scale) {
  if (reported == asked) return PlacementReport::kThere;
  // Strictly less: at scale 2, 1 pixel off counts as rounding and 2 as elsewhere; at scale 1 only
  // equal values pass.
  const auto near = [scale](int a, int b) { return std::abs(a - b) < scale; };
  return near(asked.x(), reported.x()) && near(asked.y(), reported.y()) &&
                 near(asked.width(), reported.width()) && near(asked.height(), reported.height())
             ? PlacementReport::kRoundedAway
             : PlacementReport::kElsewhere;
}

DevicePlacementMove NextDevicePlacement(DevicePlacement placement, PlacementReport report,
                                        bool correction_left) {
  if (report == PlacementReport::kThere) return {DevicePlacement::kArrived, false};
  const bool corrected = placement == DevicePlacement::kOnItsWay ||
                         (placement == DevicePlacement::kArrived &&
                          report == PlacementReport::kRoundedAway);
  // The state is kept, so the next report is judged by the same rule.
  if (corrected && correction_left) return {placement, true};
  return {DevicePlacement::kLeft, false};
}

}  // namespace korvo::win
