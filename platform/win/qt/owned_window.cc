#include "win/qt/owned_window.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "win/qt/x11_window_system.h"

namespace korvo::win {
namespace {

class TransientMarker : public QObject {
 public:
  TransientMarker(QWidget* window, QWidget* owner) : QObject(window), owner_(owner) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window made anew while shown (a view with its own surface joined it)
    // gets a new native window without a new show.
    const bool native_window_shown =
        event->type() == QEvent::Show ||
        (event->type() == QEvent::WinIdChange && static_cast<QWidget*>(watched)->isVisible());
    if (native_window_shown && owner_) {
      auto* window = static_cast<QWidget*>(watched);
      x11::SetTransientFor(x11::XWindow(window->winId()), x11::XWindow(owner_->winId()));
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
};

}  // namespace

void MakeOwnedWindow(QWidget* window, QWidget* owner) {
  window->winId();
  window->windowHandle()->setTransientParent(owner->windowHandle());
  if (window->windowType() == Qt::Window) new TransientMarker(window, owner);
}

}  // namespace korvo::win
