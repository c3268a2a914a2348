#include "qt/work_area.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "qt/window_registry.h"

namespace korvo::win {
namespace {

void PostWorkAreaChange() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (const HWND hwnd = HandleOfWidget(window)) {
      PostMessageW(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    }
  }
}

// Qt follows _NET_WORKAREA and screen size changes in the available geometry.
void WatchScreen(QScreen* screen) {
  QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, PostWorkAreaChange);
}

}  // namespace

void AnnounceWorkAreaChanges() {
  for (QScreen* screen : QGuiApplication::screens()) WatchScreen(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, WatchScreen);
  // Another screen may now be the primary one, whose work area is the one.
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, qApp, PostWorkAreaChange);
}

}  // namespace korvo::win
