// The shell's About box as a user on a test display meets it.
#pragma once

#include <QString>

#include "support/x_session.h"

namespace korvo::test {

// The visible About boxes, one window id a line; empty when there is none.
QString AboutBoxes(const XSession& x);
// The About box once one is shown; empty after the time limit.
QString WaitForAboutBox(const XSession& x);
// Presses Enter in the box, as the user answers it; whether it then goes.
bool CloseAboutBoxWithEnter(const XSession& x, const QString& about);

}  // namespace korvo::test
