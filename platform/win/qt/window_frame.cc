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

// Waits for the first exposure of the window, when the frame is known, and
// applies the outer size asked for last.
class FrameArrivalWatcher : public QObject {
 public:
  explicit FrameArrivalWatcher(QWidget* window) : QObject(window), window_(window) {
    window->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose || !window_->windowHandle()->isExposed()) return false;
    const QVariant pending = window_->property(kPendingOuterSize);
    window_->setProperty(kPendingOuterSize, QVariant());
    watched->removeEventFilter(this);
    deleteLater();
    if (pending.isValid()) ResizeWithinFrame(window_, pending.toSize());
    return false;
  }

 private:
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
  if (!HasCaption(window) || window->windowHandle()->isExposed()) return;
  const bool watching = window->property(kPendingOuterSize).isValid();
  window->setProperty(kPendingOuterSize, outer);
  if (!watching) new FrameArrivalWatcher(window);
}

}  // namespace korvo::win
