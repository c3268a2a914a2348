#include "qt/owned_windows.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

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

}  // namespace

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
