// A window's placement in device pixels (frame_keepers.cc), from the moment
// it is asked for until the window is the user's to move. The window manager
// reports each place it gives the window, in the order it gives them; each
// report is told apart by how far it is from the place asked for, and moves
// the placement on:
//
//              there                 elsewhere
//   kOnItsWay --------> kArrived ---------------> kLeft
//       |                                           ^
//       +---- corrections spent --------------------+
//
// - Before it arrives, a report elsewhere is a request of Qt's or of the
//   window manager's that came first: the place is asked for again.
// - Once it has arrived, a report less than a program pixel away is Qt's
//   own rounding of a request it still had on its way: asked for again too.
//   Any other is the user's or the window manager's, and stays.
// - A report of the place itself means it has arrived, whatever came before.
// - A few corrections at most, so as not to fight a window manager that
//   keeps the window elsewhere. Placing the window anew (it is shown again,
//   or made anew) starts over at kOnItsWay.
#pragma once

#include <QRect>

namespace korvo::win {

enum class DevicePlacement { kOnItsWay, kArrived, kLeft };

enum class PlacementReport {
  kThere,        // the place asked for, to the device pixel
  kRoundedAway,  // less than a program pixel from it on every side
  kElsewhere,
};

struct DevicePlacementMove {
  DevicePlacement next;
  bool place_again;
};

// What the window manager's report of the device rectangle is, for the one
// asked for at the scale (device pixels to a program pixel).
PlacementReport ReportOf(const QRect& asked, const QRect& reported, qreal scale);

// Where the placement goes on the report, and whether the place is asked for
// again; with no correction left it is not.
DevicePlacementMove NextDevicePlacement(DevicePlacement placement, PlacementReport report,
                                        bool correction_left);

}  // namespace korvo::win
