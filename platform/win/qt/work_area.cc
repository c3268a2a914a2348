// The work area: the primary screen without the desktop's panels.
#include <QGuiApplication>
#include <QScreen>

#include "win/windows.h"

BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT flags) {
  if (action != SPI_GETWORKAREA || !value) return FALSE;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return FALSE;
  const QRect area = screen->availableGeometry();
  *static_cast<RECT*>(value) =
      RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  return TRUE;
}
