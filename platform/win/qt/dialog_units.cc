/*
 * Turns a template's font and coordinates into Qt's font and pixels. The font comes first: its
 * measured letters and height give the base units, and every coordinate is then scaled by them.
 */
#include "qt/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "qt/to_qstring.h"

namespace korvo::win {
namespace {

// Rounds halves away from zero: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11. The product is
// 64-bit so that it cannot overflow.
int MulDivRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return int(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

bool IsShellDialogFace(const QString& face) {
  return face.compare(u"MS Shell Dlg", Qt::CaseInsensitive) == 0 ||
         face.compare(u"MS Shell Dlg 2", Qt::CaseInsensitive) == 0;
}

}  // namespace

QFont DialogFontOf(const DialogFont& font) {
  const QString face = ToQString(font.face);
  QFont result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // An empty or shell face keeps the family of the desktop's general font.
  if (!face.isEmpty() && !IsShellDialogFace(face)) result.setFamily(face);
  if (font.points > 0) result.setPointSize(font.points);
  // Weight 0 is the default weight; the others are the same scale as Qt's.
  if (font.weight > 0) result.setWeight(QFont::Weight(font.weight));
  result.setItalic(font.italic);
  return result;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet_width = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing 52 letters by 26 gives twice the average width, which the last step halves and
  // rounds: 338 pixels give 13, then 7.
  return DialogBaseUnits{(alphabet_width / 26 + 1) / 2, metrics.height()};
}

int DialogUnitsToPixelsX(int units, DialogBaseUnits base) {
  return MulDivRounded(units, base.x, 4);
}

int DialogUnitsToPixelsY(int units, DialogBaseUnits base) {
  return MulDivRounded(units, base.y, 8);
}

QRect DialogRectToPixels(int x, int y, int cx, int cy, DialogBaseUnits base) {
  return QRect(DialogUnitsToPixelsX(x, base), DialogUnitsToPixelsY(y, base),
               DialogUnitsToPixelsX(cx, base), DialogUnitsToPixelsY(cy, base));
}

}  // namespace korvo::win
