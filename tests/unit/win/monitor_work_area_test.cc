#include "qt/monitor_work_area.h"

#include <gtest/gtest.h>

namespace korvo::win {
namespace {

// Two 1280x800 monitors side by side on a 2560x800 screen.
const QSize kScreen(2560, 800);
const QRect kLeftMonitor(0, 0, 1280, 800);
const QRect kRightMonitor(1280, 0, 1280, 800);

using Strut = std::vector<std::uint32_t>;

Strut Partial(std::uint32_t left, std::uint32_t right, std::uint32_t top, std::uint32_t bottom,
              std::uint32_t from, std::uint32_t to) {
  // The span applies to the edges the strut uses.
  return {left, right, top, bottom, from, to, from, to, from, to, from, to};
}

// Each dock cuts the monitors it lies on, from the screen's edges, and no
// other.
TEST(MonitorWorkAreaTest, CutsWhatTheDocksOnTheMonitorReserve) {
  const struct {
    const char* name;
    std::vector<Strut> struts;
    QRect left_area;
    QRect right_area;
  } cases[] = {
      {"no docks", {}, kLeftMonitor, kRightMonitor},
      {"top panel on the right monitor",
       {Partial(0, 0, 27, 0, 1280, 2559)},
       kLeftMonitor,
       QRect(1280, 27, 1280, 773)},
      {"panels on both, bottom and top",
       {Partial(0, 0, 0, 30, 0, 1279), Partial(0, 0, 27, 0, 1280, 2559)},
       QRect(0, 0, 1280, 770),
       QRect(1280, 27, 1280, 773)},
      {"dock along the screen's left and right edges",
       {Partial(45, 0, 0, 0, 0, 799), Partial(0, 60, 0, 0, 0, 799)},
       QRect(45, 0, 1235, 800),
       QRect(1280, 0, 1220, 800)},
      {"a top panel across both",
       {Partial(0, 0, 27, 0, 0, 2559)},
       QRect(0, 27, 1280, 773),
       QRect(1280, 27, 1280, 773)},
      {"the four-value form spans whole edges",
       {{0, 0, 27, 0}},
       QRect(0, 27, 1280, 773),
       QRect(1280, 27, 1280, 773)},
      {"a strut too short to read is passed over", {{27, 0}}, kLeftMonitor, kRightMonitor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MonitorWithoutStruts(kLeftMonitor, kScreen, c.struts), c.left_area) << c.name;
    EXPECT_EQ(MonitorWithoutStruts(kRightMonitor, kScreen, c.struts), c.right_area) << c.name;
  }
}

// The window manager's own per-monitor areas: the one inside the monitor.
TEST(MonitorWorkAreaTest, TakesThePublishedAreaInsideTheMonitor) {
  const std::vector<std::uint32_t> published = {45, 0, 1235, 800, 1280, 27, 1280, 773};
  EXPECT_EQ(PublishedWorkAreaOf(kLeftMonitor, published), QRect(45, 0, 1235, 800));
  EXPECT_EQ(PublishedWorkAreaOf(kRightMonitor, published), QRect(1280, 27, 1280, 773));
  EXPECT_EQ(PublishedWorkAreaOf(QRect(0, 0, 1024, 768), published), std::nullopt);
  EXPECT_EQ(PublishedWorkAreaOf(kLeftMonitor, {}), std::nullopt);
  EXPECT_EQ(PublishedWorkAreaOf(kLeftMonitor, {45, 0, 1235}), std::nullopt);
}

}  // namespace
}  // namespace korvo::win
