// What an X client sees of a window on a test display: its place, its frame
// and what the window manager lets the user do with it.
#pragma once

#include <QRect>
#include <QString>

#include "support/x_session.h"

namespace korvo::test {

// The client area in screen coordinates.
QRect ClientRect(const XSession& x, const QString& window);

// The whole window, frame included (the client area when the window manager
// drew no frame).
QRect OuterRect(const XSession& x, const QString& window);

// Whether the window manager offers the user to resize or maximise it.
bool UserCanResize(const XSession& x, const QString& window);

// Minimises the window as the user would; whether the window manager then
// records it as minimised.
bool Minimize(const XSession& x, const QString& window);
// Whether the window comes back in its normal state as the active window.
bool ComesForward(const XSession& x, const QString& window);

}  // namespace korvo::test
