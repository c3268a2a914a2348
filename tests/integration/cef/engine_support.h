// The engine for one test process and helpers to drive browsers in it.
#pragma once

#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <string>
#include <vector>

#include "cef/cef_app.h"
#include "cef/cef_browser.h"
#include "cef/cef_client.h"
#include "cef/cef_v8.h"
#include "recording_client.h"
#include "win/windows.h"

namespace korvo::test {

// Records every native call of the test extension.
class RecordingV8Handler : public CefV8Handler {
 public:
  struct Call {
    std::string name;
    CefV8ValueList arguments;
  };

  // CefV8Handler methods:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

  std::vector<Call> calls;

 private:
  IMPLEMENT_REFCOUNTING(RecordingV8Handler);
};

// The application object the tests start the engine with.
class TestApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  // CefApp methods:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // CefBrowserProcessHandler methods:
  void OnContextInitialized() override;
  void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) override;

  // CefRenderProcessHandler methods:
  void OnWebKitInitialized() override;

  std::vector<std::string> switches_seen;  // the process's switches, as the hook saw them
  bool webkit_initialized = false;
  bool context_initialized = false;
  bool context_initialized_during_initialize = false;
  bool in_initialize = false;
  std::vector<std::string> child_process_types;  // --type of each launched child
  CefRefPtr<RecordingV8Handler> extension_handler = new RecordingV8Handler();

 private:
  IMPLEMENT_REFCOUNTING(TestApp);
};

// The test extension: korvoTest.Record(a..h) calls the native Record with
// always eight values.
inline constexpr char kTestExtension[] =
    "var korvoTest;if (!korvoTest) korvoTest = {};(function() {"
    " korvoTest.Record = function(a,b,c,d,e,f,g,h) { native function Record();"
    " return Record(a,b,c,d,e,f,g,h); };"
    " korvoTest.Ping = function() { native function Ping(); return Ping(); };})();";

// Starts the engine on first use in this process (single-process mode
// unless kMultiProcessVariable is set; locale zh-cn, the profile in a temporary folder or the one
// named by kProfileFolderVariable, Chromium's DevTools on a free port) and waits for
// OnContextInitialized.
inline constexpr char kProfileFolderVariable[] = "KORVO_TEST_PROFILE_FOLDER";
// Set (to anything): the engine runs in multi-process mode.
inline constexpr char kMultiProcessVariable[] = "KORVO_TEST_MULTI_PROCESS";
TestApp* StartEngine();
quint16 DevToolsPort();

// A shown top-level window with a handle, to hold browsers.
class ParentWindow {
 public:
  ParentWindow();
  QWidget* widget() { return &widget_; }
  HWND handle() const { return handle_; }

 private:
  QWidget widget_;
  HWND handle_;
};

// Makes a visible browser in the parent at the rectangle and waits for its
// OnAfterCreated; null when that never comes.
CefRefPtr<CefBrowser> OpenBrowser(ParentWindow& parent, CefRefPtr<RecordingClient> client,
                                  const std::string& url, QRect rect = QRect(0, 0, 400, 300));

// Runs the script in the browser's page and waits for its result.
QVariant Evaluate(CefRefPtr<CefBrowser> browser, const QString& script);

}  // namespace korvo::test
