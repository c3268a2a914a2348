/*
 * Fits window sizes and corners into limits, keeping no state between calls. Both limit functions
 * build a minimum, then a maximum no smaller than it, and clamp between them. One takes the frame
 * off again for a client size; the other returns device pixels.
 */
#include "qt/outer_size.h"

#include <QtMath>
#include <algorithm>

namespace korvo::win {
namespace {

// std::clamp needs minimum <= maximum on both axes; callers ensure it with expandedTo(minimum).
QSize Clamped(QSize size, QSize minimum, QSize maximum) {
  return QSize(std::clamp(size.width(), minimum.width(), maximum.width()),
               std::clamp(size.height(), minimum.height(), maximum.height()));
}

}  // namespace

QSizeF FrameSize(const QMarginsF& frame) {
  return QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom());
}

QSize GrownBy(QSize client, const QMarginsF& frame) {
  return (QSizeF(client) + FrameSize(frame)).toSize();
}

QSize ClientSizeWithinLimits(QSize outer, const QMarginsF& frame, bool captioned,
                             std::optional<QSize> work_area) {
  const QSizeF frame_size = FrameSize(frame);
  QSize minimum = QSize(qCeil(frame_size.width()), qCeil(frame_size.height())) + QSize(1, 1);
  if (captioned) minimum = minimum.expandedTo(kMinimumCaptionedSize);
  // Without a work area both limits are equal, so the size asked for has no effect.
  const QSize maximum = (work_area ? GrownBy(*work_area, frame) : minimum).expandedTo(minimum);
  return (QSizeF(Clamped(outer, minimum, maximum)) - frame_size).toSize();
}

QSize DeviceOuterSizeWithinLimits(QSize asked, qreal ratio, QSize frame, QSize work_area) {
  const QSize minimum =
      (QSizeF(kMinimumCaptionedSize) * ratio).toSize().expandedTo(frame + QSize(1, 1));
  const QSize maximum = (work_area + frame).expandedTo(minimum);
  return Clamped((QSizeF(asked) * ratio).toSize(), minimum, maximum);
}

QPoint CentredCorner(const QRect& over, QSize size, const QRect& work_area) {
  const QPoint corner = over.topLeft() + QPoint((over.width() - size.width()) / 2,
                                                (over.height() - size.height()) / 2);
  // QRect::right() is left + width - 1, hence the + 1. Oversized windows keep their top-left
  // visible: area 0 to 1919, width 2000 gives max(0, -80) = 0.
  return QPoint(std::clamp(corner.x(), work_area.left(),
                           std::max(work_area.left(), work_area.right() + 1 - size.width())),
                std::clamp(corner.y(), work_area.top(),
                           std::max(work_area.top(), work_area.bottom() + 1 - size.height())));
}

}  // namespace korvo::win
