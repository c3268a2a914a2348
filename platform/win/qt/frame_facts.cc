/*
 * Answers questions about a window's frame and size from three sources: the X server's frame
 * extents, Qt's own margins, and the pending size in the window's record. Sizes in the program's
 * pixels go through KnownFrame, which divides the extents by the device pixel ratio; the device
 * rectangles use the extents undivided. Mixing the two units gives wrong sizes at any ratio but 1.
 */
#include "qt/frame_facts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "qt/outer_size.h"
#include "qt/window_registry.h"
#include "qt/work_area.h"
#include "qt/x11_connection.h"

namespace korvo::win {

bool HasCaption(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool UserSizable(const QWidget* window) {
  return GetWindowLongW(HandleOfWidget(window), GWL_STYLE) & WS_THICKFRAME;
}

QScreen* ScreenOf(const QWidget* window) {
  return window ? window->screen() : QGuiApplication::primaryScreen();
}

// Asking Qt for the window's id would make it one, and native windows for
// all its siblings: a dialog closing would turn the page's view below it into
// a window of its own.
std::optional<QMarginsF> KnownFrame(QWidget* window) {
  const WId native = window->internalWinId();
  if (!native) return std::nullopt;
  const auto extents = x11::FrameExtents(x11::XWindow(native));
  if (!extents) return std::nullopt;
  // The extents come as left, right, top, bottom, while QMarginsF takes left, top, right, bottom,
  // hence the order 0, 2, 1, 3. Extents of 4, 4, 48, 4 at ratio 2 give margins of 2, 24, 2, 2.
  return QMarginsF((*extents)[0], (*extents)[2], (*extents)[1], (*extents)[3]) /
         window->devicePixelRatioF();
}

QMarginsF FrameOf(QWidget* window) {
  if (const auto frame = KnownFrame(window)) return *frame;
  return window->windowHandle() ? QMarginsF(window->windowHandle()->frameMargins()) : QMarginsF();
}

QSize ClientSizeFor(const QWidget* window, QSize outer, const QMarginsF& frame) {
  const QScreen* screen = ScreenOf(window);
  return ClientSizeWithinLimits(outer, frame, HasCaption(window),
                                screen ? std::optional(WorkAreaOf(screen).size()) : std::nullopt);
}

QSize OuterSizeOf(QWidget* window) {
  const WindowGeometry* geometry = GeometryOf(window);
  if (geometry && geometry->pending_outer_size) {
    const QMarginsF frame = FrameOf(window);
    // Limited as a client size, then grown by the same frame, so the answer is the size the limits
    // allow rather than the one asked for.
    return GrownBy(ClientSizeFor(window, *geometry->pending_outer_size, frame), frame);
  }
  if (const auto frame = KnownFrame(window)) return GrownBy(window->size(), *frame);
  return window->frameGeometry().size();
}

bool OuterSizeUnknown(QWidget* window) {
  const WindowGeometry* geometry = GeometryOf(window);
  // With a size pending, OuterSizeOf answers from the record and needs no frame from the window
  // manager.
  if (!HasCaption(window) || !x11::Available() || (geometry && geometry->pending_outer_size))
    return false;
  // The window manager is asked only when no frame is known yet; winId(), unlike internalWinId(),
  // creates the native window if there is none.
  return !KnownFrame(window) && !x11::AskFrameExtents(x11::XWindow(window->winId()));
}

QPointF FromDevicePixels(const QWidget* window, QPoint device) {
  const QScreen* screen = ScreenOf(window);
  const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
  // On a screen starting at x 1920 with ratio 2, device x 2120 becomes 1920 + 200 / 2 = 2020.
  return origin + (QPointF(device) - origin) / window->devicePixelRatioF();
}

std::optional<QRect> DeviceClientRectOf(QWidget* window) {
  const auto native = x11::XWindow(window->winId());
  const auto position = x11::ScreenPosition(native);
  const auto size = x11::DeviceSize(native);
  if (!position || !size) return std::nullopt;
  return QRect(position->first, position->second, size->first, size->second);
}

std::optional<QRect> DeviceOuterRectOf(QWidget* window) {
  std::optional<QRect> outer = DeviceClientRectOf(window);
  const auto extents = x11::FrameExtents(x11::XWindow(window->winId()));
  if (outer && extents)
    outer->adjust(-int((*extents)[0]), -int((*extents)[2]), int((*extents)[1]), int((*extents)[3]));
  // Without extents this is the bare client rectangle; it is empty only when the client rectangle
  // could not be read.
  return outer;
}

}  // namespace korvo::win
