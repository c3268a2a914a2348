#include "qt/dialog_units.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>

namespace korvo::win {
namespace {

// Dialog units scale by a quarter of the average width and an eighth of the
// height, rounded like MulDiv.
TEST(DialogUnitsTest, ConvertsWithRounding) {
  struct Case {
    int units;
    DialogBaseUnits base;
    int x_pixels;
    int y_pixels;
  };
  const Case cases[] = {
      {0, {6, 13}, 0, 0},
      {4, {6, 13}, 6, 7},        // 13 * 4 / 8 = 6.5 rounds up
      {319, {6, 13}, 479, 518},  // 478.5 and 518.375
      {200, {7, 16}, 350, 400},
      {-3, {6, 13}, -5, -5},  // negative positions round away from zero too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialogUnitsToPixelsX(c.units, c.base), c.x_pixels) << c.units;
    EXPECT_EQ(DialogUnitsToPixelsY(c.units, c.base), c.y_pixels) << c.units;
  }
}

// The base units of a real font, from its own tables: DejaVu Sans's 52
// letters advance 65813 of its 2048 units per em, its ascent and descent are
// 1901 and 483 units, each rounded up to whole pixels.
TEST(DialogUnitsTest, BaseUnitsOfAKnownFont) {
  const int id =
      QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_NE(id, -1);
  QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
  const struct {
    int pixel_size;
    int x;  // 65813 * size / 2048 / 52, rounded
    int y;  // ceil(1901 * size / 2048) + ceil(483 * size / 2048)
  } cases[] = {
      {16, 10, 19},  // 9.89 wide; 14.85 + 3.77 high
      {20, 12, 24},  // 12.36; 18.56 + 4.72
      {32, 20, 38},  // 19.78; 29.70 + 7.55
  };
  for (const auto& c : cases) {
    font.setPixelSize(c.pixel_size);
    const DialogBaseUnits base = BaseUnitsOf(font);
    EXPECT_EQ(base.x, c.x) << c.pixel_size;
    EXPECT_EQ(base.y, c.y) << c.pixel_size;
  }
}

// "MS Shell Dlg" is the desktop's sans font at the template's size; weight and
// slant carry over.
TEST(DialogUnitsTest, ShellDialogFontMapsToTheDesktopFont) {
  const QFont shell = DialogFontOf(DialogFont{L"MS Shell Dlg", 9, 0, false, 1});
  EXPECT_EQ(shell.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  EXPECT_EQ(shell.pointSize(), 9);
  EXPECT_EQ(shell.weight(), QFont::Normal);
  const QFont bold = DialogFontOf(DialogFont{L"MS Shell Dlg 2", 8, 700, true, 1});
  EXPECT_EQ(bold.pointSize(), 8);
  EXPECT_EQ(bold.weight(), QFont::Bold);
  EXPECT_TRUE(bold.italic());
}

}  // namespace
}  // namespace korvo::win
