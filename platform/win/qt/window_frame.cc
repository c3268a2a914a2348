#include "win/qt/window_frame.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include "win/qt/x11_window_system.h"

namespace korvo::win {
namespace {

constexpr char kPendingOuterSize[] = "korvo_pending_outer_size";

bool HasCaption(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

void ResizeWithinFrame(QWidget* window, QSize outer) {
  const QMargins frame = window->windowHandle()->frameMargins();
  window->resize(outer.shrunkBy(frame).expandedTo(QSize(1, 1)));
}

// Re-applies the outer size asked for last until the window has it. The frame
// is known only once the window manager has framed the window
// (_NET_FRAME_EXTENTS), and a window can be made anew (a view with its own
// surface joins it) after that.
class OuterSizeKeeper : public QObject {
 public:
  explicit OuterSizeKeeper(QWidget* window) : QObject(window), window_(window) {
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
    const QVariant pending = window_->property(kPendingOuterSize);
    if (!pending.isValid()) return;
    const auto extents = x11::FrameExtents(x11::XWindow(window_->winId()));
    if (!extents) return;
    const QSize client =
        pending.toSize()
            .shrunkBy(QMargins((*extents)[0], (*extents)[2], (*extents)[1], (*extents)[3]))
            .expandedTo(QSize(1, 1));
    if (window_->isMaximized() || window_->size() == client) {
      window_->setProperty(kPendingOuterSize, QVariant());
      deleteLater();
      return;
    }
    window_->resize(client);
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

void ResizeToOuterSize(QWidget* window, QSize outer) {
  window->winId();  // the native window, which knows its frame
  ResizeWithinFrame(window, outer);
  // Without an X server there is no window manager frame to wait for.
  if (!HasCaption(window) || !x11::Available()) return;
  const bool watching = window->property(kPendingOuterSize).isValid();
  window->setProperty(kPendingOuterSize, outer);
  if (!watching) new OuterSizeKeeper(window);
}

}  // namespace korvo::win
