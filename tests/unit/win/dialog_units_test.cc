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

// The base units come from the font: the rounded average of the 52 letters
// and the font height.
TEST(DialogUnitsTest, BaseUnitsFollowTheFont) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPointSize(9);
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const DialogBaseUnits base = BaseUnitsOf(font);
  EXPECT_EQ(base.x, (letters / 26 + 1) / 2);
  EXPECT_EQ(base.y, metrics.height());
  font.setPointSize(18);
  EXPECT_GT(BaseUnitsOf(font).y, base.y);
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
