#include "qt/window_events.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "qt/window_properties.h"
#include "qt/window_registry.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

LPARAM ClientSizeParam(const QWidget* widget) {
  if (widget->isMinimized()) return 0;
  return MAKELPARAM(widget->width(), widget->height());
}

WPARAM SizeKind(const QWidget* widget) {
  if (widget->isMinimized()) return SIZE_MINIMIZED;
  if (widget->isMaximized()) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// Lives as a child of the watched widget.
class WindowEventFilter : public QObject {
 public:
  WindowEventFilter(QWidget* widget, HWND hwnd) : QObject(widget), widget_(widget), hwnd_(hwnd) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    switch (event->type()) {
      case QEvent::Close:
        if (!widget_->isWindow()) return false;
        // The window system asked; the window's code decides.
        event->ignore();
        SendMessageW(hwnd_, WM_CLOSE, 0, 0);
        return true;
      case QEvent::Resize:
        SendMessageW(hwnd_, WM_SIZE, SizeKind(widget_), ClientSizeParam(widget_));
        return false;
      case QEvent::WindowStateChange:
        // Minimising and restoring from it change no size in Qt.
        if (widget_->isMinimized() ||
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) {
          SendMessageW(hwnd_, WM_SIZE, SizeKind(widget_), ClientSizeParam(widget_));
        }
        return false;
      case QEvent::WinIdChange:
        PublishWindowProperties(hwnd_);
        return false;
      default:
        return false;
    }
  }

 private:
  QWidget* widget_;
  HWND hwnd_;
};

// Qt ignores the close request of a window under a modal dialog; its
// message goes out here instead. The window's code decides what becomes of
// the dialog (a popup closed under its page's alert answers it).
bool PostCloseOfBlockedWindow(x11::XWindow window) {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return false;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->testAttribute(Qt::WA_WState_Created) || widget->internalWinId() != window)
      continue;
    const HWND hwnd = HandleOfWidget(widget);
    if (!hwnd || widget == modal) return false;
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    return true;
  }
  return false;
}

}  // namespace

void DeliverCloseRequestsOfBlockedWindows() { x11::ReceiveCloseRequests(PostCloseOfBlockedWindow); }

void WatchWindowEvents(QWidget* widget, HWND hwnd) {
  widget->installEventFilter(new WindowEventFilter(widget, hwnd));
}

}  // namespace korvo::win
