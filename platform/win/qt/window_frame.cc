#include "qt/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "qt/window_registry.h"
#include "qt/work_area.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

// What the program asked for last, in outer terms, until the window has it.
constexpr char kPendingOuterSize[] = "korvo_pending_outer_size";
constexpr char kPendingOuterPosition[] = "korvo_pending_outer_position";
// The owner to centre the window over once its frame, and so its outer size,
// is known.
constexpr char kPendingCentreOver[] = "korvo_pending_centre_over";
// The outer size the program asked for last, and the owner (null for the
// work area) it centred the window over since it last placed it: what a
// captioned window keeps to in device pixels.
constexpr char kAskedOuterSize[] = "korvo_asked_outer_size";
constexpr char kCentredOver[] = "korvo_centred_over";
// The device rectangle of the window's client area, which at a scale other
// than 1 the program's coordinates only come near.
constexpr char kDeviceGeometry[] = "korvo_device_geometry";
// The fixed client size of a window without a sizing border while the
// program has it maximised.
constexpr char kFixedSizeBeforeMaximized[] = "korvo_fixed_size_before_maximized";

bool HasCaption(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool UserSizable(const QWidget* window) {
  return GetWindowLongW(HandleOfWidget(window), GWL_STYLE) & WS_THICKFRAME;
}

QScreen* ScreenOf(const QWidget* widget) {
  return widget ? widget->screen() : QGuiApplication::primaryScreen();
}

// The smallest outer size of a captioned window: room for the caption's
// icon, title and close box, the window system's minimum tracking size.
constexpr QSize kMinimumCaptionedSize(136, 39);

// The frame's width and height together.
QSizeF FrameSize(const QMarginsF& frame) {
  return QSizeF(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// The outer size of a client size within the frame.
QSize GrownBy(QSize client, const QMarginsF& frame) {
  return (QSizeF(client) + FrameSize(frame)).toSize();
}

// The client size for an outer size the program asks for, within the window
// system's tracking limits whatever it asks (zero, negative, far beyond any
// screen): at least the minimum of a captioned window and one pixel of client
// area, at most the work area plus the frame, so the client area never
// exceeds the work area. The frame is taken whole and the client size
// rounded once: at a fractional scale the window manager's frame is a
// fraction of the program's pixels.
QSize ClientSizeWithinLimits(const QWidget* window, QSize outer, const QMarginsF& frame) {
  const QSizeF frame_size = FrameSize(frame);
  QSize minimum = QSize(qCeil(frame_size.width()), qCeil(frame_size.height())) + QSize(1, 1);
  if (HasCaption(window)) minimum = minimum.expandedTo(kMinimumCaptionedSize);
  const QScreen* screen = ScreenOf(window);
  const QSize maximum =
      (screen ? GrownBy(WorkAreaOf(screen).size(), frame) : minimum).expandedTo(minimum);
  const QSize limited(std::clamp(outer.width(), minimum.width(), maximum.width()),
                      std::clamp(outer.height(), minimum.height(), maximum.height()));
  return (QSizeF(limited) - frame_size).toSize();
}

// The frame the window manager drew, once it has framed the window, in the
// program's coordinates: the window manager draws it in device pixels. A
// window without its native window (not shown yet, or closed) has none.
// Asking Qt for its id would make it one, and native windows for all its
// siblings: a dialog closing would turn the page's view below it into a
// window of its own.
std::optional<QMarginsF> KnownFrame(QWidget* window) {
  const WId native = window->internalWinId();
  if (!native) return std::nullopt;
  const auto extents = x11::FrameExtents(x11::XWindow(native));
  if (!extents) return std::nullopt;
  return QMarginsF((*extents)[0], (*extents)[2], (*extents)[1], (*extents)[3]) /
         window->devicePixelRatioF();
}

// The frame as the window manager drew it, else as Qt expects it.
QMarginsF FrameOf(QWidget* window) {
  if (const auto frame = KnownFrame(window)) return *frame;
  return window->windowHandle() ? QMarginsF(window->windowHandle()->frameMargins()) : QMarginsF();
}

// A point of the display's device pixels in the program's coordinates: a
// screen's top-left corner is the same in both, distances scale.
QPointF FromDevicePixels(const QWidget* window, QPoint device) {
  const QScreen* screen = ScreenOf(window);
  const QPointF origin = screen ? QPointF(screen->geometry().topLeft()) : QPointF();
  return origin + (QPointF(device) - origin) / window->devicePixelRatioF();
}

// The top-left corner that centres a rectangle of the size over another,
// their right and bottom edges excluded, kept inside the work area.
QPoint CentredCorner(const QRect& over, QSize size, const QRect& work_area) {
  const QPoint corner = over.topLeft() + QPoint((over.width() - size.width()) / 2,
                                                (over.height() - size.height()) / 2);
  return QPoint(std::clamp(corner.x(), work_area.left(),
                           std::max(work_area.left(), work_area.right() + 1 - size.width())),
                std::clamp(corner.y(), work_area.top(),
                           std::max(work_area.top(), work_area.bottom() + 1 - size.height())));
}

void PlaceFramedInDevicePixels(QWidget* window);

// Re-applies the outer size and place asked for last until the window has
// them. The frame is known only once the window manager has framed the window
// (_NET_FRAME_EXTENTS), and a window can be made anew (a view with its own
// surface joins it) after that. Lives as a child of the window.
class OuterGeometryKeeper : public QObject {
 public:
  // Keeps the outer geometry asked for: the pending size or place, whichever
  // is given. A window with something pending already has its keeper.
  static void Keep(QWidget* window, const char* pending_name, const QVariant& value) {
    const bool watching = window->property(kPendingOuterSize).isValid() ||
                          window->property(kPendingOuterPosition).isValid() ||
                          window->property(kPendingCentreOver).isValid();
    window->setProperty(pending_name, value);
    if (!watching) new OuterGeometryKeeper(window);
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
  explicit OuterGeometryKeeper(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    WatchNativeWindow();
  }

  void WatchNativeWindow() {
    if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
  }

  void Check() {
    const std::optional<QMarginsF> frame = KnownFrame(window_);
    if (!frame) return;
    const QVariant centre_over = window_->property(kPendingCentreOver);
    if (centre_over.isValid()) {
      window_->setProperty(kPendingCentreOver, QVariant());
      CenterWindowOver(HandleOfWidget(window_),
                       reinterpret_cast<HWND>(centre_over.value<quintptr>()));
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
    const QVariant pending = window_->property(kPendingOuterSize);
    if (!pending.isValid()) return true;
    const QSize client = ClientSizeWithinLimits(window_, pending.toSize(), frame);
    if (window_->isMaximized() || window_->size() == client) {
      window_->setProperty(kPendingOuterSize, QVariant());
      return true;
    }
    SetClientSize(window_, client);
    return false;
  }

  // Whether the window has the pending place (or none is pending): its client
  // area inside the frame there, as the X server has it.
  bool ApplyPosition(const QMarginsF& frame) {
    const QVariant pending = window_->property(kPendingOuterPosition);
    if (!pending.isValid()) return true;
    const QPointF client = QPointF(pending.toPoint()) + QPointF(frame.left(), frame.top());
    const auto now = x11::ScreenPosition(x11::XWindow(window_->winId()));
    // Within a pixel: at a fractional scale a place rounds either way.
    const auto there = [&] {
      const QPointF off = FromDevicePixels(window_, QPoint(now->first, now->second)) - client;
      return std::abs(off.x()) < 1 && std::abs(off.y()) < 1;
    };
    if (window_->isMaximized() || !now || there()) {
      window_->setProperty(kPendingOuterPosition, QVariant());
      return true;
    }
    // Asked for as the frame's place, which Qt passes on as such. Qt drops a
    // request for the place it believes the window has, and that belief can
    // be an earlier request the window manager did not carry out (one made as
    // it was mapping the window): a step aside makes Qt ask again. Ten times
    // at most, for a window manager that keeps the window away.
    const QPoint outer = pending.toPoint();
    if (window_->pos() == outer && nudges_left_-- > 0) window_->move(outer + QPoint(1, 0));
    window_->move(outer);
    return false;
  }

  QWidget* window_;
  int nudges_left_ = 10;
};

// Marks an owned window each time its native window shows, before it is
// mapped: a window with a taskbar button of its own as a normal window (Qt
// takes every owned window for a dialog), a dialog as left out of task bars.
// Lives as a child of the window.
class OwnedWindowMarker : public QObject {
 public:
  OwnedWindowMarker(QWidget* window, bool taskbar_button)
      : QObject(window), taskbar_button_(taskbar_button) {
    window->installEventFilter(this);
  }

  bool taskbar_button() const { return taskbar_button_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window made anew while shown (a view with its own surface joined it)
    // gets a new native window without a new show.
    auto* window = static_cast<QWidget*>(watched);
    const bool native_window_shown = event->type() == QEvent::Show ||
                                     (event->type() == QEvent::WinIdChange && window->isVisible());
    if (!native_window_shown) return false;
    const auto native = x11::XWindow(window->winId());
    if (taskbar_button_) {
      x11::MarkNormalWindow(native);
    } else {
      x11::SkipTaskbar(native);
    }
    return false;
  }

 private:
  const bool taskbar_button_;
};

void ApplyDeviceGeometry(QWidget* window) {
  const QVariant kept = window->property(kDeviceGeometry);
  if (!kept.isValid() || !window->windowHandle()) return;
  const QRect device = kept.toRect();
  x11::PlaceInDevicePixels(x11::XWindow(window->winId()), device.x(), device.y(), device.width(),
                           device.height(), !UserSizable(window));
}

// The window's client area in device pixels, as the X server has it.
std::optional<QRect> DeviceClientRectOf(QWidget* window) {
  const auto native = x11::XWindow(window->winId());
  const auto position = x11::ScreenPosition(native);
  const auto size = x11::DeviceSize(native);
  if (!position || !size) return std::nullopt;
  return QRect(position->first, position->second, size->first, size->second);
}

// Places the window in device pixels again each time its native window
// shows (Qt maps it at its own rounded geometry), and when a request of
// Qt's still on its way moves it away before it got there: a few times at
// most, so as not to fight a window manager that keeps it elsewhere. Once
// there, a move is the user's or the window manager's, and stays. Lives as a
// child of the window.
class DeviceGeometryKeeper : public QObject {
 public:
  explicit DeviceGeometryKeeper(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
  }

  // Places the window anew, with a few corrections again.
  void Apply(QWidget* window) {
    corrections_left_ = kCorrections;
    ApplyDeviceGeometry(window);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Show:
        Apply(window);
        break;
      case QEvent::WinIdChange:
        if (window->isVisible()) Apply(window);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (corrections_left_ > 0 && window->isVisible()) {
          if (DeviceClientRectOf(window) == window->property(kDeviceGeometry).toRect()) {
            corrections_left_ = 0;
          } else {
            --corrections_left_;
            ApplyDeviceGeometry(window);
          }
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kCorrections = 3;
  int corrections_left_ = kCorrections;
};

// Keeps the window at its device geometry from now on.
void KeepDeviceGeometry(QWidget* window, const QRect& device) {
  window->setProperty(kDeviceGeometry, device);
  DeviceGeometryKeeper* keeper = nullptr;
  for (QObject* child : window->children()) {
    if (auto* existing = dynamic_cast<DeviceGeometryKeeper*>(child)) keeper = existing;
  }
  if (!keeper) keeper = new DeviceGeometryKeeper(window);
  if (window->isVisible()) keeper->Apply(window);
}

// The window's outer rectangle in device pixels, frame included, as the X
// server and the window manager have it.
std::optional<QRect> DeviceOuterRectOf(QWidget* window) {
  std::optional<QRect> outer = DeviceClientRectOf(window);
  const auto extents = x11::FrameExtents(x11::XWindow(window->winId()));
  if (outer && extents)
    outer->adjust(-int((*extents)[0]), -int((*extents)[2]), int((*extents)[1]), int((*extents)[3]));
  return outer;
}

// A captioned window the program sized, at a scale other than 1, once the
// window manager has framed it: its outer size is the size asked for times
// the scale, to the device pixel, and where it was centred it is centred in
// device pixels. Qt rounds the client size and place in the program's
// pixels around a frame drawn in device pixels, which leaves either a pixel
// or two off.
void PlaceFramedInDevicePixels(QWidget* window) {
  const QVariant asked = window->property(kAskedOuterSize);
  const QScreen* screen = ScreenOf(window);
  const qreal ratio = window->devicePixelRatioF();
  if (!asked.isValid() || !screen || ratio == 1 || window->isMaximized()) return;
  const auto extents = x11::FrameExtents(x11::XWindow(window->winId()));
  const std::optional<QRect> outer_now = DeviceOuterRectOf(window);
  if (!extents || !outer_now) return;
  const QSize frame((*extents)[0] + (*extents)[1], (*extents)[2] + (*extents)[3]);
  // The limits of ClientSizeWithinLimits, in device pixels.
  const QRect work_area = DeviceWorkAreaOf(screen);
  const QSize minimum =
      (QSizeF(kMinimumCaptionedSize) * ratio).toSize().expandedTo(frame + QSize(1, 1));
  const QSize maximum = (work_area.size() + frame).expandedTo(minimum);
  const QSize wanted = (QSizeF(asked.toSize()) * ratio).toSize();
  const QSize outer(std::clamp(wanted.width(), minimum.width(), maximum.width()),
                    std::clamp(wanted.height(), minimum.height(), maximum.height()));
  QPoint corner = outer_now->topLeft();
  const QVariant centred_over = window->property(kCentredOver);
  if (centred_over.isValid()) {
    // Over the work area without an owner; an owner gone meanwhile leaves
    // the window where it is.
    const auto owner_hwnd = reinterpret_cast<HWND>(centred_over.value<quintptr>());
    QWidget* owner = WidgetFromHandle(owner_hwnd);
    const std::optional<QRect> over =
        !owner_hwnd ? work_area : owner ? DeviceOuterRectOf(owner) : std::nullopt;
    if (over) corner = CentredCorner(*over, outer, work_area);
  }
  KeepDeviceGeometry(window,
                     QRect(corner + QPoint((*extents)[0], (*extents)[2]), outer - frame));
}

// A frameless window the program places over its monitor's work area covers
// it to the device pixel; placed anywhere else, it is where Qt puts it.
void CoverWorkAreaInDevicePixels(QWidget* window, QRect asked) {
  const QScreen* screen = ScreenOf(window);
  const bool covers = !HasCaption(window) && x11::Available() && screen &&
                      screen->devicePixelRatio() != 1 && asked == WorkAreaOf(screen);
  if (covers) KeepDeviceGeometry(window, DeviceWorkAreaOf(screen));
}

// Shows the style's caption choice in the window flags: without WS_CAPTION
// the window is frameless. A visible window stays visible.
void ApplyStyleToWindowFlags(QWidget* window, DWORD style) {
  // Qt drops the frameless hint while title hints remain: all hints change.
  const Qt::WindowFlags flags = window->windowType() | FrameFlagsOf(style) |
                                (window->windowFlags() & Qt::WindowStaysOnTopHint);
  if (window->windowFlags() == flags) return;
  const bool visible = window->isVisible();
  window->setWindowFlags(flags);
  // Changing the flags hides a window.
  if (visible) window->show();
}

// Gives a top-level window the outer size, frame included. Before a captioned
// window is mapped its frame is not known: the size is applied again once the
// window manager has framed it.
void ResizeToOuterSize(QWidget* window, QSize outer) {
  window->setProperty(kDeviceGeometry, QVariant());
  window->winId();  // the native window, which knows its frame
  SetClientSize(window, ClientSizeWithinLimits(window, outer, FrameOf(window)));
  // Without an X server there is no window manager frame to wait for.
  if (!HasCaption(window) || !x11::Available()) return;
  window->setProperty(kAskedOuterSize, outer);
  OuterGeometryKeeper::Keep(window, kPendingOuterSize, outer);
}

// Places a top-level window's outer top-left corner, frame included, again
// once the window manager has framed the window.
void MoveOuterTo(QWidget* window, QPoint top_left) {
  window->setProperty(kDeviceGeometry, QVariant());
  window->setProperty(kCentredOver, QVariant());
  window->move(top_left);
  if (!HasCaption(window) || !x11::Available()) return;
  OuterGeometryKeeper::Keep(window, kPendingOuterPosition, top_left);
}

// The outer size of a top-level window: the one asked for last, within the
// limits, until the window manager has framed the window, then the real one.
QSize OuterSizeOf(QWidget* window) {
  const QVariant pending = window->property(kPendingOuterSize);
  if (pending.isValid()) {
    const QMarginsF frame = FrameOf(window);
    return GrownBy(ClientSizeWithinLimits(window, pending.toSize(), frame), frame);
  }
  if (const auto frame = KnownFrame(window)) return GrownBy(window->size(), *frame);
  return window->frameGeometry().size();
}

// Whether the window's outer size is still unknown: a captioned window on
// the display before the window manager has framed it, and that the window
// manager could not tell its frame when asked.
bool OuterSizeUnknown(QWidget* window) {
  if (!HasCaption(window) || !x11::Available() || window->property(kPendingOuterSize).isValid())
    return false;
  return !KnownFrame(window) && !x11::AskFrameExtents(x11::XWindow(window->winId()));
}

}  // namespace

Qt::WindowFlags FrameFlagsOf(DWORD style) {
  if ((style & WS_CAPTION) != WS_CAPTION) return Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

void SetClientSize(QWidget* window, QSize client) {
  if (UserSizable(window) || window->isMaximized()) {
    window->resize(client);
  } else {
    window->setFixedSize(client);
  }
}

void ShowMaximizedByProgram(QWidget* window) {
  if (!UserSizable(window) && !window->isMaximized()) {
    window->setProperty(kFixedSizeBeforeMaximized, window->size());
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  window->showMaximized();
}

void ShowNormalByProgram(QWidget* window) {
  window->showNormal();
  const QVariant fixed = window->property(kFixedSizeBeforeMaximized);
  if (!fixed.isValid()) return;
  window->setProperty(kFixedSizeBeforeMaximized, QVariant());
  SetClientSize(window, fixed.toSize());
}

void CenterWindowOver(HWND hwnd, HWND owner_hwnd) {
  QWidget* window = WidgetFromHandle(hwnd);
  if (!window) return;
  const QWidget* owner = WidgetFromHandle(owner_hwnd);
  const QScreen* screen = ScreenOf(owner ? owner : window);
  if (!screen) return;
  const QRect work_area = WorkAreaOf(screen);
  const QRect over = owner ? owner->frameGeometry() : work_area;
  const bool outer_size_unknown = OuterSizeUnknown(window);
  const QSize outer = OuterSizeOf(window);
  const QPoint top_left = CentredCorner(over, outer, work_area);
  SetWindowPos(hwnd, nullptr, top_left.x(), top_left.y(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  window->setProperty(kCentredOver, QVariant::fromValue(reinterpret_cast<quintptr>(owner_hwnd)));
  // Centred again with the frame once the window manager has drawn it.
  if (outer_size_unknown) {
    OuterGeometryKeeper::Keep(window, kPendingCentreOver,
                              QVariant::fromValue(reinterpret_cast<quintptr>(owner_hwnd)));
  }
}

QRect OuterGeometryOf(QWidget* window) {
  const QVariant pending_position = window->property(kPendingOuterPosition);
  const QPoint top_left =
      pending_position.isValid() ? pending_position.toPoint() : window->frameGeometry().topLeft();
  return QRect(top_left, OuterSizeOf(window));
}

void MakeOwnedWindow(QWidget* window, QWidget* owner, bool taskbar_button) {
  window->winId();
  window->windowHandle()->setTransientParent(owner->windowHandle());
  new OwnedWindowMarker(window, taskbar_button);
}

bool IsOwnedDialog(const QWidget* window) {
  for (const QObject* child : window->children()) {
    if (const auto* marker = dynamic_cast<const OwnedWindowMarker*>(child))
      return !marker->taskbar_button();
  }
  return false;
}

}  // namespace korvo::win

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags) {
  const korvo::win::WindowRecord* record = korvo::win::FindWindowRecord(hwnd);
  if (!record || !record->widget) return FALSE;
  QWidget* widget = record->widget;
  if (flags & SWP_FRAMECHANGED && widget->isWindow()) {
    korvo::win::ApplyStyleToWindowFlags(widget, record->style);
  }
  if (!(flags & SWP_NOMOVE)) {
    if (widget->isWindow()) {
      korvo::win::MoveOuterTo(widget, QPoint(x, y));
    } else {
      widget->move(x, y);
    }
  }
  if (!(flags & SWP_NOSIZE)) {
    if (widget->isWindow()) {
      korvo::win::ResizeToOuterSize(widget, QSize(width, height));
    } else {
      widget->resize(width, height);
    }
  }
  if (widget->isWindow() && !(flags & (SWP_NOMOVE | SWP_NOSIZE)))
    korvo::win::CoverWorkAreaInDevicePixels(widget, QRect(x, y, width, height));
  if (!(flags & SWP_NOZORDER)) {
    if (insert_after == HWND_NOTOPMOST && widget->windowFlags() & Qt::WindowStaysOnTopHint) {
      const bool visible = widget->isVisible();
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      if (visible) widget->show();  // changing the flags hides a window
    } else if (insert_after == nullptr) {
      widget->raise();
    }
  }
  if (flags & SWP_SHOWWINDOW) {
    widget->show();
    if (!(flags & SWP_NOACTIVATE) && widget->isWindow()) widget->activateWindow();
  }
  return TRUE;
}
