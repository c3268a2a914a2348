#include "win/qt/window_frame.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <QWindow>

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
// is known only once the window manager has framed the window, and a window
// can be made anew (a view with its own surface joins it) after that.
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
    QWindow* native = window_->windowHandle();
    if (!pending.isValid() || !native || native->frameMargins().isNull()) return;
    if (window_->isMaximized() || window_->frameGeometry().size() == pending.toSize()) {
      window_->setProperty(kPendingOuterSize, QVariant());
      deleteLater();
      return;
    }
    ResizeWithinFrame(window_, pending.toSize());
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
  if (!HasCaption(window)) return;
  const bool watching = window->property(kPendingOuterSize).isValid();
  window->setProperty(kPendingOuterSize, outer);
  if (!watching) new OuterSizeKeeper(window);
}

}  // namespace korvo::win
