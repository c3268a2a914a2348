#include "qt/work_area.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <string>

#include "qt/monitor_work_area.h"
#include "qt/window_registry.h"
#include "qt/x11_connection.h"

namespace korvo::win {
namespace {

// The docks' struts: what each client window reserves along the screen's
// edges.
std::vector<std::vector<std::uint32_t>> DockStruts() {
  std::vector<std::vector<std::uint32_t>> struts;
  for (const x11::XWindow window : x11::TopLevelClientWindows()) {
    std::vector<std::uint32_t> strut = x11::ReadCardinals(window, "_NET_WM_STRUT_PARTIAL");
    if (strut.empty()) strut = x11::ReadCardinals(window, "_NET_WM_STRUT");
    if (!strut.empty()) struts.push_back(std::move(strut));
  }
  return struts;
}

// The monitor's work area, both in the display's device pixels: of the part
// of the monitor the X screen shows (a screen made smaller than its monitor
// shows less of it).
QRect WorkAreaOfMonitor(const QRect& monitor) {
  const auto [width, height] = x11::ScreenSize();
  const QRect shown = monitor & QRect(0, 0, width, height);
  const std::vector<std::uint32_t> desktop = x11::ReadRootCardinals("_NET_CURRENT_DESKTOP");
  const std::string per_monitor =
      "_GTK_WORKAREAS_D" + std::to_string(desktop.empty() ? 0 : desktop.front());
  if (auto published = PublishedWorkAreaOf(shown, x11::ReadRootCardinals(per_monitor)))
    return *published;
  // Docks are kept clear only where a window manager runs, which publishes
  // the desktop's work area.
  if (x11::ReadRootCardinals("_NET_WORKAREA").empty()) return shown;
  return MonitorWithoutStruts(shown, QSize(width, height), DockStruts());
}

// The screen's monitor in device pixels: a screen's top-left corner is the
// same in device pixels and in the program's coordinates; sizes scale.
QRect MonitorOf(const QScreen* screen) {
  const QRect logical = screen->geometry();
  return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}

void PostWorkAreaChange() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (const HWND hwnd = HandleOfWidget(window)) {
      PostMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    }
  }
}

// Qt follows screen size changes in the screen's geometry.
void WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::geometryChanged, qApp, PostWorkAreaChange);
  QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, PostWorkAreaChange);
}

}  // namespace

QRect DeviceWorkAreaOf(const QScreen* screen) {
  if (!screen) return QRect();
  if (!x11::Available()) return screen->availableGeometry();
  return WorkAreaOfMonitor(MonitorOf(screen));
}

QRect WorkAreaOf(const QScreen* screen) {
  if (!screen || !x11::Available()) return screen ? screen->availableGeometry() : QRect();
  const QRect device = DeviceWorkAreaOf(screen);
  const QPoint origin = screen->geometry().topLeft();
  const qreal ratio = screen->devicePixelRatio();
  const QPointF offset = QPointF(device.topLeft() - origin) / ratio;
  return QRect(origin + offset.toPoint(), (QSizeF(device.size()) / ratio).toSize());
}

void AnnounceWorkAreaChanges() {
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, WatchScreen);
  // Another screen may now be the primary one, whose work area is the one.
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, PostWorkAreaChange);
  // The window manager publishes its work areas anew as docks come and go.
  x11::WatchRootProperties({"_NET_WORKAREA", "_GTK_WORKAREAS_D0", "_NET_CURRENT_DESKTOP"},
                           PostWorkAreaChange);
}

}  // namespace korvo::win

// The work area: the primary monitor without the docks and panels on it.
BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT flags) {
  if (action != SPI_GETWORKAREA || !value) return FALSE;
  const QRect area = korvo::win::WorkAreaOf(QGuiApplication::primaryScreen());
  if (area.isEmpty()) return FALSE;
  *static_cast<RECT*>(value) =
      RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return TRUE;
}
