#include "support/in_process_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "browser_app/browser_app.h"
#include "cef/cef_app.h"
#include "client/main_client_handler.h"
#include "resources/resources.h"
#include "shell/engine_start.h"
#include "shell/korvo_app.h"
#include "support/devtools_client.h"
#include "support/reserved_port.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

namespace korvo::test {

namespace {

// The application object the windows load their resources through; its
// InitInstance is not run here.
CKorvoApp application;

// Ends the run as the program does after its loop: the engine first, then
// the application object, which destroys the windows.
class ShellEnvironment : public testing::Environment {
 public:
  explicit ShellEnvironment(CefRefPtr<BrowserApp> app) : app_(app) {}
  void TearDown() override {
    CefShutdown();
    app_ = nullptr;
  }

 private:
  CefRefPtr<BrowserApp> app_;
};

quint16 g_devtools_port = 0;

}  // namespace

bool StartShellInProcess() {
  static char program[] = "korvo_integration_tests";
  // The windows are made from the executable's templates, as in the program.
  AfxSetResources(KorvoResources());
  // DevTools lets a test act on a page as the user would.
  g_devtools_port = ReservePort();
  static QByteArray devtools_switch =
      "--remote-debugging-port=" + QByteArray::number(g_devtools_port);
  static char* argv[] = {program, devtools_switch.data(), nullptr};
  static QTemporaryDir cache;

  CefRefPtr<BrowserApp> app(new BrowserApp);
  testing::AddGlobalTestEnvironment(new ShellEnvironment(app));
  if (!StartKorvoEngine(CefMainArgs(2, argv), app.get(), cache.path().toStdString())) return false;
  return WaitUntil([] { return g_mainClientHandler && g_mainClientHandler->GetBrowserWindow(); }) &&
         WaitForScript(g_mainClientHandler->GetBrowserWindow(),
                       "document.readyState === 'complete' && typeof cef === 'object'");
}

void RunWithUserGesture(const QString& page_url, const QString& script) {
  DevToolsCommand(g_devtools_port, page_url, "Runtime.evaluate",
                  {{"expression", script}, {"userGesture", true}});
}

QWebEngineView* ViewOf(HWND browser_window) {
  return qobject_cast<QWebEngineView*>(korvo::win::WidgetFromHandle(browser_window));
}

QWidget* VisibleWindowTitled(const QString& title) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == title) return window;
  return nullptr;
}

QWebEngineView* ViewIn(QWidget* window) {
  return window ? window->findChild<QWebEngineView*>() : nullptr;
}

QVariant Evaluate(HWND browser_window, const QString& script) {
  return Evaluate(ViewOf(browser_window), script);
}

bool WaitForScript(HWND browser_window, const QString& condition) {
  return WaitForScript(ViewOf(browser_window), condition);
}

}  // namespace korvo::test
