#include "qt/frame_keepers.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

#include "qt/device_placement.h"
#include "qt/frame_facts.h"
#include "qt/outer_size.h"
#include "qt/window_centring.h"
#include "qt/window_frame.h"
#include "qt/window_registry.h"
#include "qt/work_area.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

// A captioned window the program sized, at a scale other than 1, once the
// window manager has framed it: its outer size is the size asked for times
// the scale, to the device pixel, and where it was centred it is centred in
// device pixels. Qt rounds the client size and place in the program's
// pixels around a frame drawn in device pixels, which leaves either a pixel
// or two off.
void PlaceFramedInDevicePixels(QWidget* window) {
  const WindowGeometry* geometry = GeometryOf(window);
  const QScreen* screen = ScreenOf(window);
  const qreal ratio = window->devicePixelRatioF();
  if (!geometry || !geometry->asked_outer_size || !screen || ratio == 1 || window->isMaximized())
    return;
  const auto extents = x11::FrameExtents(x11::XWindow(window->winId()));
  const std::optional<QRect> outer_now = DeviceOuterRectOf(window);
  if (!extents || !outer_now) return;
  const QSize frame((*extents)[0] + (*extents)[1], (*extents)[2] + (*extents)[3]);
  const QRect work_area = DeviceWorkAreaOf(screen);
  const QSize outer =
      DeviceOuterSizeWithinLimits(*geometry->asked_outer_size, ratio, frame, work_area.size());
  QPoint corner = outer_now->topLeft();
  if (const std::optional<HWND> owner_hwnd = geometry->centred_over) {
    // Over the work area without an owner; an owner gone meanwhile leaves
    // the window where it is.
    QWidget* owner = WidgetFromHandle(*owner_hwnd);
    const std::optional<QRect> over = !*owner_hwnd ? work_area
                                      : owner      ? DeviceOuterRectOf(owner)
                                                   : std::nullopt;
    if (over) corner = CentredCorner(*over, outer, work_area);
  }
  KeepDeviceGeometry(window, QRect(corner + QPoint((*extents)[0], (*extents)[2]), outer - frame));
}

// Re-applies the outer size and place asked for last until the window has
// them. The frame is known only once the window manager has framed the window
// (_NET_FRAME_EXTENTS), and a window can be made anew (a view with its own
// surface joins it) after that. What is pending is in the window's record,
// looked up at each step: a window forgotten meanwhile has nothing pending.
class OuterGeometryKeeper : public QObject {
 public:
  explicit OuterGeometryKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    WatchNativeWindow();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WinIdChange:
        WatchNativeWindow();
        break;
      case QEvent::Expose:
      case QEvent::Move:
      case QEvent::Resize:
        Check();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void WatchNativeWindow() {
    if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
  }

  void Check() {
    const std::optional<QMarginsF> frame = KnownFrame(window_);
    if (!frame) return;
    if (WindowGeometry* geometry = GeometryOf(window_); geometry && geometry->pending_centre_over) {
      const HWND owner = *geometry->pending_centre_over;
      geometry->pending_centre_over.reset();
      CenterWindowOver(HandleOfWidget(window_), owner);
    }
    const bool size_done = ApplySize(*frame);
    const bool position_done = ApplyPosition(*frame);
    if (!size_done || !position_done) return;
    // Done: what the device placement moves is not undone in the program's
    // pixels while this keeper waits to go.
    window_->removeEventFilter(this);
    if (QWindow* native = window_->windowHandle()) native->removeEventFilter(this);
    PlaceFramedInDevicePixels(window_);
    deleteLater();
  }

  // Whether the window has the pending size (or none is pending).
  bool ApplySize(const QMarginsF& frame) {
    WindowGeometry* geometry = GeometryOf(window_);
    if (!geometry || !geometry->pending_outer_size) return true;
    const QSize client = ClientSizeFor(window_, *geometry->pending_outer_size, frame);
    if (window_->isMaximized() || window_->size() == client) {
      geometry->pending_outer_size.reset();
      return true;
    }
    SetClientSize(window_, client);
    return false;
  }

  // Whether the window has the pending place (or none is pending): its client
  // area inside the frame there, as the X server has it.
  bool ApplyPosition(const QMarginsF& frame) {
    WindowGeometry* geometry = GeometryOf(window_);
    if (!geometry || !geometry->pending_outer_position) return true;
    const QPoint outer = *geometry->pending_outer_position;
    const QPointF client = QPointF(outer) + QPointF(frame.left(), frame.top());
    const auto now = x11::ScreenPosition(x11::XWindow(window_->winId()));
    // Within a pixel: at a fractional scale a place rounds either way.
    const auto there = [&] {
      const QPointF off = FromDevicePixels(window_, QPoint(now->first, now->second)) - client;
      return std::abs(off.x()) < 1 && std::abs(off.y()) < 1;
    };
    if (window_->isMaximized() || !now || there()) {
      geometry->pending_outer_position.reset();
      return true;
    }
    // Asked for as the frame's place, which Qt passes on as such. Qt drops a
    // request for the place it believes the window has, and that belief can
    // be an earlier request the window manager did not carry out (one made as
    // it was mapping the window): a step aside makes Qt ask again. Ten times
    // at most, for a window manager that keeps the window away.
    if (window_->pos() == outer && nudges_left_-- > 0) window_->move(outer + QPoint(1, 0));
    window_->move(outer);
    return false;
  }

  QWidget* const window_;  // the parent
  int nudges_left_ = 10;
};

// Sets what the program asks for, and has a keeper hold it: a window with
// something pending already has its keeper.
template <typename Ask>
void KeepPending(QWidget* window, Ask ask) {
  WindowGeometry* geometry = GeometryOf(window);
  if (!geometry) return;
  const bool kept = geometry->HasPending();
  ask(*geometry);
  if (!kept) new OuterGeometryKeeper(window);
}

void ApplyDeviceGeometry(QWidget* window) {
  const WindowGeometry* geometry = GeometryOf(window);
  if (!geometry || !geometry->device_geometry || !window->windowHandle()) return;
  const QRect device = *geometry->device_geometry;
  x11::PlaceInDevicePixels(x11::XWindow(window->winId()), device.x(), device.y(), device.width(),
                           device.height(), !UserSizable(window));
}

// Places the window in device pixels again each time its native window
// shows (Qt maps it at its own rounded geometry), and mends what the window
// manager reports of it until the placement has arrived and been left
// (device_placement.h). The reports, not Qt's move and resize events, tell:
// a place less than a program pixel from Qt's own brings no such event, and
// a shell that is behind would look at where the window is by then, which
// may be where the user has already moved it.
class DeviceGeometryKeeper : public QObject {
 public:
  explicit DeviceGeometryKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  // The window's keeper, if it has one.
  static DeviceGeometryKeeper* Of(QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* keeper = dynamic_cast<DeviceGeometryKeeper*>(child)) return keeper;
    }
    return nullptr;
  }

  // Places the window anew, with a few corrections again.
  void Apply() {
    placement_ = DevicePlacement::kOnItsWay;
    corrections_left_ = kCorrections;
    ApplyDeviceGeometry(window_);
  }

  void Reported(const QRect& device) {
    const WindowGeometry* geometry = GeometryOf(window_);
    if (!geometry || !geometry->device_geometry || !window_->isVisible()) return;
    const DevicePlacementMove move = NextDevicePlacement(
        placement_, ReportOf(*geometry->device_geometry, device, window_->devicePixelRatioF()),
        corrections_left_ > 0);
    placement_ = move.next;
    if (!move.place_again) return;
    --corrections_left_;
    ApplyDeviceGeometry(window_);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        Apply();
        break;
      case QEvent::WinIdChange:
        if (window_->isVisible()) Apply();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kCorrections = 3;
  QWidget* const window_;  // the parent
  DevicePlacement placement_ = DevicePlacement::kOnItsWay;
  int corrections_left_ = kCorrections;
};

void OnPlacementReport(x11::XWindow window, int x, int y, int width, int height) {
  QWidget* widget = QWidget::find(WId(window));
  if (DeviceGeometryKeeper* keeper = widget ? DeviceGeometryKeeper::Of(widget) : nullptr)
    keeper->Reported(QRect(x, y, width, height));
}

}  // namespace

void KeepOuterSize(QWidget* window, QSize outer) {
  KeepPending(window, [outer](WindowGeometry& geometry) {
    geometry.asked_outer_size = outer;
    geometry.pending_outer_size = outer;
  });
}

void KeepOuterPosition(QWidget* window, QPoint top_left) {
  KeepPending(window,
              [top_left](WindowGeometry& geometry) { geometry.pending_outer_position = top_left; });
}

void KeepCentredOver(QWidget* window, HWND owner) {
  KeepPending(window, [owner](WindowGeometry& geometry) { geometry.pending_centre_over = owner; });
}

void KeepDeviceGeometry(QWidget* window, const QRect& device) {
  WindowGeometry* geometry = GeometryOf(window);
  if (!geometry) return;
  geometry->device_geometry = device;
  // Taken from the first window placed so on.
  [[maybe_unused]] static const bool receiving =
      (x11::ReceivePlacementReports(OnPlacementReport), true);
  DeviceGeometryKeeper* keeper = DeviceGeometryKeeper::Of(window);
  if (!keeper) keeper = new DeviceGeometryKeeper(window);
  if (window->isVisible()) keeper->Apply();
}

}  // namespace korvo::win
