#include "qt/outer_size.h"

#include <gtest/gtest.h>

namespace {

using korvo::win::CentredCorner;
using korvo::win::ClientSizeWithinLimits;
using korvo::win::DeviceOuterSizeWithinLimits;

// A caption of 24 and borders of 2, as openbox draws them.
const QMarginsF kFrame(2, 24, 2, 2);
const QSize kWorkArea(1280, 770);

// Whatever outer size a page asks for, the client area is at least a pixel
// (a captioned window at least its caption's room) and never larger than the
// work area.
TEST(OuterSizeTest, ClientSizeKeepsWithinTheWindowSystemsLimits) {
  const struct {
    const char* name;
    QSize outer;
    bool captioned;
    QSize client;
  } cases[] = {
      {"as asked", QSize(400, 300), true, QSize(396, 274)},
      {"zero, captioned", QSize(0, 0), true, QSize(132, 13)},
      {"negative, frameless", QSize(-5, -5), false, QSize(1, 1)},
      {"far beyond the screen", QSize(100000, 100000), true, kWorkArea},
      {"one edge beyond", QSize(5000, 300), false, QSize(1280, 274)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientSizeWithinLimits(c.outer, kFrame, c.captioned, kWorkArea), c.client) << c.name;
  }
  // Without a screen there is only the minimum.
  EXPECT_EQ(ClientSizeWithinLimits(QSize(400, 300), kFrame, true, std::nullopt), QSize(132, 13));
}

// At a scale of 1.5 a frame of fractions of the program's pixels is taken
// whole, and the device size is the asked size times the scale, within the
// same limits in device pixels.
TEST(OuterSizeTest, FractionalScales) {
  EXPECT_EQ(
      ClientSizeWithinLimits(QSize(400, 300), QMarginsF(1.5, 16.5, 1.5, 1.5), true, kWorkArea),
      QSize(397, 282));
  const QSize device_frame(6, 52);
  EXPECT_EQ(DeviceOuterSizeWithinLimits(QSize(400, 300), 1.5, device_frame, QSize(1920, 1155)),
            QSize(600, 450));
  EXPECT_EQ(DeviceOuterSizeWithinLimits(QSize(0, 0), 1.5, device_frame, QSize(1920, 1155)),
            QSize(204, 59));
  EXPECT_EQ(DeviceOuterSizeWithinLimits(QSize(9000, 9000), 1.5, device_frame, QSize(1920, 1155)),
            QSize(1926, 1207));
}

// Centred over its owner, a window that would stick out is kept inside the
// work area; one larger than the work area keeps its top-left corner there.
TEST(OuterSizeTest, CentredCornerStaysInTheWorkArea) {
  const QRect work_area(0, 30, 1280, 770);
  EXPECT_EQ(CentredCorner(QRect(100, 100, 600, 400), QSize(200, 100), work_area), QPoint(300, 250));
  EXPECT_EQ(CentredCorner(QRect(1100, 700, 200, 100), QSize(400, 300), work_area),
            QPoint(880, 500));
  EXPECT_EQ(CentredCorner(QRect(0, 30, 1280, 770), QSize(2000, 1000), work_area), QPoint(0, 30));
}

}  // namespace
