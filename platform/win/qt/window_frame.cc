#include "win/qt/window_frame.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "win/qt/window_table.h"
#include "win/qt/x11_window_system.h"

namespace korvo::win {
namespace {

// What the program asked for last, in outer terms, until the window has it.
constexpr char kPendingOuterSize[] = "korvo_pending_outer_size";
constexpr char kPendingOuterPosition[] = "korvo_pending_outer_position";
constexpr char kKeeperWatching[] = "korvo_outer_geometry_keeper";
// The fixed client size of a window without a sizing border while the
// program has it maximised.
constexpr char kFixedSizeBeforeMaximized[] = "korvo_fixed_size_before_maximized";

bool HasCaption(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

bool UserSizable(const QWidget* window) {
  return GetWindowLongW(HandleOfWidget(window), GWL_STYLE) & WS_THICKFRAME;
}

// The frame the window manager drew, once it has framed the window.
std::optional<QMargins> KnownFrame(QWidget* window) {
  const auto extents = x11::FrameExtents(x11::XWindow(window->winId()));
  if (!extents) return std::nullopt;
  return QMargins((*extents)[0], (*extents)[2], (*extents)[1], (*extents)[3]);
}

// Re-applies the outer size and place asked for last until the window has
// them. The frame is known only once the window manager has framed the window
// (_NET_FRAME_EXTENTS), and a window can be made anew (a view with its own
// surface joins it) after that.
class OuterGeometryKeeper : public QObject {
 public:
  // The window's keeper, made when it has none.
  static void Watch(QWidget* window) {
    if (!window->property(kKeeperWatching).toBool()) new OuterGeometryKeeper(window);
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
    window->setProperty(kKeeperWatching, true);
    window->installEventFilter(this);
    WatchNativeWindow();
  }

  void WatchNativeWindow() {
    if (QWindow* native = window_->windowHandle()) native->installEventFilter(this);
  }

  void Check() {
    const std::optional<QMargins> frame = KnownFrame(window_);
    if (!frame) return;
    const bool size_done = ApplySize(*frame);
    const bool position_done = ApplyPosition(*frame);
    if (!size_done || !position_done) return;
    window_->setProperty(kKeeperWatching, QVariant());
    deleteLater();
  }

  // Whether the window has the pending size (or none is pending).
  bool ApplySize(QMargins frame) {
    const QVariant pending = window_->property(kPendingOuterSize);
    if (!pending.isValid()) return true;
    const QSize client = pending.toSize().shrunkBy(frame).expandedTo(QSize(1, 1));
    if (window_->isMaximized() || window_->size() == client) {
      window_->setProperty(kPendingOuterSize, QVariant());
      return true;
    }
    SetClientSize(window_, client);
    return false;
  }

  // Whether the window has the pending place (or none is pending). The client
  // area is placed itself: where a frame lands depends on the window manager.
  bool ApplyPosition(QMargins frame) {
    const QVariant pending = window_->property(kPendingOuterPosition);
    if (!pending.isValid()) return true;
    const QPoint client = pending.toPoint() + QPoint(frame.left(), frame.top());
    const auto now = x11::ScreenPosition(x11::XWindow(window_->winId()));
    if (window_->isMaximized() || !now || QPoint(now->first, now->second) == client) {
      window_->setProperty(kPendingOuterPosition, QVariant());
      return true;
    }
    window_->windowHandle()->setPosition(client);
    return false;
  }

  QWidget* window_;
};

}  // namespace

Qt::WindowFlags FrameFlagsOf(DWORD style) {
  if ((style & WS_CAPTION) != WS_CAPTION) return Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  return flags;
}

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

void ResizeToOuterSize(QWidget* window, QSize outer) {
  window->winId();  // the native window, which knows its frame
  const QMargins frame = window->windowHandle()->frameMargins();
  SetClientSize(window, outer.shrunkBy(frame).expandedTo(QSize(1, 1)));
  // Without an X server there is no window manager frame to wait for.
  if (!HasCaption(window) || !x11::Available()) return;
  window->setProperty(kPendingOuterSize, outer);
  OuterGeometryKeeper::Watch(window);
}

void MoveOuterTo(QWidget* window, QPoint top_left) {
  window->move(top_left);
  if (!HasCaption(window) || !x11::Available()) return;
  window->setProperty(kPendingOuterPosition, top_left);
  OuterGeometryKeeper::Watch(window);
}

QSize OuterSizeOf(const QWidget* window) {
  const QVariant pending = window->property(kPendingOuterSize);
  return pending.isValid() ? pending.toSize() : window->frameGeometry().size();
}

}  // namespace korvo::win
