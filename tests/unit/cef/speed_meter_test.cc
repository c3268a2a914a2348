#include "qt/speed_meter.h"

#include <gtest/gtest.h>

namespace {

using korvo::cef::SpeedMeter;

// The speed is the bytes of about the last second divided by its length.
TEST(SpeedMeterTest, MeasuresTheLastSecond) {
  SpeedMeter meter;
  EXPECT_EQ(meter.BytesPerSecond(), 0);
  meter.Add(0, 0);
  EXPECT_EQ(meter.BytesPerSecond(), 0);  // one sample: no speed yet
  meter.Add(500, 1000);
  EXPECT_EQ(meter.BytesPerSecond(), 2000);
  meter.Add(1000, 1500);
  EXPECT_EQ(meter.BytesPerSecond(), 1500);
  // Three seconds later only the recent rate counts, not the average.
  meter.Add(3000, 1500);
  meter.Add(3500, 1600);
  meter.Add(4000, 1700);
  EXPECT_EQ(meter.BytesPerSecond(), 200);
}

// Samples at the same moment give no speed rather than a division by zero.
TEST(SpeedMeterTest, SameMomentGivesZero) {
  SpeedMeter meter;
  meter.Add(10, 0);
  meter.Add(10, 5000);
  EXPECT_EQ(meter.BytesPerSecond(), 0);
}

}  // namespace
