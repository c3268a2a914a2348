#include "qt/device_placement.h"

#include <gtest/gtest.h>

namespace {

using korvo::win::DevicePlacement;
using korvo::win::NextDevicePlacement;
using korvo::win::PlacementReport;
using korvo::win::ReportOf;

constexpr DevicePlacement kOnItsWay = DevicePlacement::kOnItsWay;
constexpr DevicePlacement kArrived = DevicePlacement::kArrived;
constexpr DevicePlacement kLeft = DevicePlacement::kLeft;

// Every report in every state, with a correction left and without: the place
// is mended until it has arrived, then only from Qt's rounding, and a move
// after the arrival is left where it was made.
TEST(DevicePlacementTest, EveryReportInEveryState) {
  const struct {
    DevicePlacement placement;
    PlacementReport report;
    bool correction_left;
    DevicePlacement next;
    bool place_again;
  } cases[] = {
      {kOnItsWay, PlacementReport::kThere, true, kArrived, false},
      {kOnItsWay, PlacementReport::kRoundedAway, true, kOnItsWay, true},
      {kOnItsWay, PlacementReport::kElsewhere, true, kOnItsWay, true},
      {kOnItsWay, PlacementReport::kElsewhere, false, kLeft, false},
      {kOnItsWay, PlacementReport::kRoundedAway, false, kLeft, false},
      {kArrived, PlacementReport::kThere, true, kArrived, false},
      {kArrived, PlacementReport::kRoundedAway, true, kArrived, true},
      {kArrived, PlacementReport::kRoundedAway, false, kLeft, false},
      // The user's move, made before the shell had taken in the arrival.
      {kArrived, PlacementReport::kElsewhere, true, kLeft, false},
      {kLeft, PlacementReport::kElsewhere, true, kLeft, false},
      {kLeft, PlacementReport::kRoundedAway, true, kLeft, false},
      // Back at the place: Qt's rounding is mended again from there.
      {kLeft, PlacementReport::kThere, false, kArrived, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.placement) << " " << int(c.report) << " "
                                      << c.correction_left);
    const auto move = NextDevicePlacement(c.placement, c.report, c.correction_left);
    EXPECT_EQ(move.next, c.next);
    EXPECT_EQ(move.place_again, c.place_again);
  }
}

// Less than a program pixel away on every side is Qt's rounding; a pixel at
// scale 1, or a move across the screen, is not.
TEST(DevicePlacementTest, ReportsAreToldByTheirDistance) {
  const QRect asked(263, 133, 798, 579);
  const struct {
    QRect reported;
    qreal scale;
    PlacementReport report;
  } cases[] = {
      {asked, 1.25, PlacementReport::kThere},
      {QRect(264, 133, 798, 579), 1.25, PlacementReport::kRoundedAway},
      {QRect(262, 134, 799, 580), 2, PlacementReport::kRoundedAway},
      {QRect(265, 133, 798, 579), 2, PlacementReport::kElsewhere},
      {QRect(264, 133, 798, 579), 1, PlacementReport::kElsewhere},
      {QRect(263, 133, 800, 579), 1.5, PlacementReport::kElsewhere},
      {QRect(100, 120, 798, 579), 1.25, PlacementReport::kElsewhere},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportOf(asked, c.reported, c.scale), c.report)
        << c.reported.x() << "," << c.reported.y() << " " << c.reported.width() << "x"
        << c.reported.height() << " at " << c.scale;
  }
}

}  // namespace
