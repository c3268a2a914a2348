/*
 * Runs one CEF engine for the test process and lets tests open browsers in it and run scripts
 * there. StartEngine creates the TestApp, whose callbacks store what the engine reports in its
 * fields, and waits until the context is ready. OpenBrowser places a browser inside a ParentWindow
 * and waits for the client to receive it. The DevTools port and the started flag are shared by the
 * whole file: StartEngine sets them, DevToolsPort and the shutdown environment read them.
 */
#include "engine_support.h"

#include <gtest/gtest.h>

#include "qt/browser.h"
#include "support/page_script.h"
#include "support/reserved_port.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

namespace korvo::test {

bool RecordingV8Handler::Execute(const CefString& name, CefRefPtr<CefV8Value>,
                                 const CefV8ValueList& arguments, CefRefPtr<CefV8Value>&,
                                 CefString&) {
  // Returning true marks the call as handled; retval stays unset, so the script gets undefined.
  calls.push_back({name.ToString(), arguments});
  return true;
}

void TestApp::OnBeforeCommandLineProcessing(const CefString&,
                                            CefRefPtr<CefCommandLine> command_line) {
  std::vector<CefString> switches;
  command_line->GetSwitches(switches);
  // Copied before the append below, so switches_seen does not hold the switch added here.
  for (const CefString& item : switches) switches_seen.push_back(item.ToString());
  // As the system does: a name with its own "--".
  command_line->AppendSwitch("--disable-web-security");
}

void TestApp::OnContextInitialized() {
  context_initialized = true;
  // in_initialize is true only while CefInitialize runs, so this tells a callback made inside that
  // call from a later one.
  context_initialized_during_initialize = in_initialize;
}

void TestApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {
  child_process_types.push_back(command_line->GetSwitchValue("type").ToString());
}

void TestApp::OnWebKitInitialized() {
  webkit_initialized = true;
  CefRegisterExtension("v8/test", kTestExtension, extension_handler.get());
}

namespace {

quint16 g_devtools_port = 0;
bool g_engine_started = false;

// Shuts the engine down after the last test, as the program does at its end.
class EngineShutdown : public ::testing::Environment {
 public:
  void TearDown() override {
    // A run that never started the engine has nothing to shut down.
    if (g_engine_started) CefShutdown();
  }
};

// GoogleTest takes ownership of the environment and deletes it itself.
const ::testing::Environment* const kEngineShutdown =
    ::testing::AddGlobalTestEnvironment(new EngineShutdown());

}  // namespace

TestApp* StartEngine() {
  static TestApp* app = nullptr;
  if (app) return app;
  static QTemporaryDir profile_folder;
  g_devtools_port = ReservePort();
  static std::string program = "korvo_cef_integration_tests";
  static std::string devtools = "--remote-debugging-port=" + std::to_string(g_devtools_port);
  // The closing nullptr is not counted in the argc of 2 passed below.
  static char* argv[] = {program.data(), devtools.data(), nullptr};
  CefSettings settings;
  settings.single_process = qEnvironmentVariableIsSet(kMultiProcessVariable) ? 0 : 1;
  settings.cache_path =
      qEnvironmentVariable(kProfileFolderVariable, profile_folder.path()).toStdString();
  settings.locale = "zh-cn";
  app = new TestApp();
  app->AddRef();  // kept for the whole process
  app->in_initialize = true;
  const bool initialized = CefInitialize(CefMainArgs(2, argv), settings, app, nullptr);
  app->in_initialize = false;
  g_engine_started = initialized;
  if (!initialized || !WaitUntil([] { return app->context_initialized; })) return nullptr;
  return app;
}

quint16 DevToolsPort() { return g_devtools_port; }

ParentWindow::ParentWindow() : handle_(nullptr) {
  widget_.resize(640, 480);
  widget_.show();
  handle_ = korvo::win::RegisterWidget(&widget_, nullptr);
}

CefRefPtr<CefBrowser> OpenBrowser(ParentWindow& parent, CefRefPtr<RecordingClient> client,
                                  const std::string& url, QRect rect) {
  CefWindowInfo info;
  info.style = WS_CHILD | WS_VISIBLE;
  info.parent_window = parent.handle();
  info.x = rect.x();
  info.y = rect.y();
  info.width = rect.width();
  info.height = rect.height();
  if (!CefBrowserHost::CreateBrowser(info, client.get(), url, CefBrowserSettings(), nullptr))
    return nullptr;
  // The browser is taken from the client, so a wait that runs out returns null here.
  WaitUntil([&] { return client->browser.get() != nullptr; });
  return client->browser;
}

QVariant Evaluate(CefRefPtr<CefBrowser> browser, const QString& script) {
  // The cast is unchecked and relies on the browser being a korvo::cef::Browser.
  return Evaluate(static_cast<korvo::cef::Browser*>(browser.get())->view(), script);
}

}  // namespace korvo::test
