// The whole system in the test process: the application object, the real
// engine (offscreen) and the main browser on the start page beside the test
// executable.
#pragma once

#include <QString>
#include <QVariant>

#include "support/page_script.h"
#include "win/windows.h"

class QWebEngineView;
class QWidget;

namespace korvo::test {

// Initialises the engine with the one BrowserApp, as the program does, and
// waits until the start page has loaded. Once per process.
bool StartShellInProcess();

// Runs a script in the page at the address as if the user had acted (full
// screen needs a user gesture).
void RunWithUserGesture(const QString& page_url, const QString& script);

// The view behind a browser window handle.
QWebEngineView* ViewOf(HWND browser_window);

// The visible top-level window with this title, or null.
QWidget* VisibleWindowTitled(const QString& title);
// The browser view inside a window, or null.
QWebEngineView* ViewIn(QWidget* window);

// Runs a script in the page of a browser window and waits for its result.
QVariant Evaluate(HWND browser_window, const QString& script);

// Waits until the script yields true in the page of a browser window.
bool WaitForScript(HWND browser_window, const QString& condition);

}  // namespace korvo::test
