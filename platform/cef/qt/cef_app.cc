// The process functions: start-up, the message loop and shutdown.
#include "cef/cef_app.h"

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <cstring>

#include "cef/qt/chromium_flags.h"
#include "cef/qt/engine.h"
#include "cef/qt/profile_setup.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace {

constexpr char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";

// The process's command line after the application's changes.
CefRefPtr<CefCommandLine> ProcessCommandLine(const CefMainArgs& args, const CefSettings& settings,
                                             CefRefPtr<CefApp> application) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  // With arguments disabled only argv[0] is parsed, so the program name is kept and no switch from
  // the user gets in.
  if (!settings.command_line_args_disabled)
    command_line->InitFromArgv(args.argc, args.argv);
  else if (args.argc > 0)
    command_line->InitFromArgv(1, args.argv);
  // Runs after parsing, so the application sees the given switches and its own values replace
  // them. The empty process type means the browser process, as in CEF.
  if (application) application->OnBeforeCommandLineProcessing(CefString(), command_line);
  return command_line;
}

}  // namespace

// Returns -1 to let the caller go on as the main process, or 0 as the exit code of a helper
// process. An argument such as "--type=renderer" gives 0; the scan starts after the program name
// and skips null entries.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info) {
  for (int i = 1; i < args.argc; ++i) {
    if (args.argv[i] && std::strncmp(args.argv[i], "--type=", 7) == 0) return 0;
  }
  return -1;
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  // Needs a QApplication made by the caller and no engine yet. This check comes before any change
  // to the environment, so a refused call leaves it as it was.
  if (Engine::Get() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

  std::vector<CefString> switches;
  // Only switches go on to Chromium; the program name and plain arguments stay behind.
  ProcessCommandLine(args, settings, application)->GetSwitches(switches);
  const QString locale = ChromiumLocale(ToQString(settings.locale));
  // Chromium reads these when the first profile is made.
  qputenv(kChromiumFlags,
          ChromiumFlags(qgetenv(kChromiumFlags), switches, settings.single_process != 0, locale));
  // Chromium's sandbox cannot start as root; a single process has none anyway.
  if (settings.no_sandbox || geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  // The environment must be complete by here, since MakeProfile runs while the constructor's
  // arguments are evaluated. The engine lives until CefShutdown deletes it.
  auto* engine = new Engine(application, settings.single_process != 0,
                            MakeProfile(ToQString(settings.cache_path), locale));
  engine->InstallBridgeScript();
  if (CefRefPtr<CefRenderProcessHandler> render =
          application ? application->GetRenderProcessHandler() : nullptr)
    render->OnWebKitInitialized();
  // OnContextInitialized waits for the message loop, so it comes after this function has returned.
  // With the engine as context, the call is dropped if the engine is deleted first.
  QTimer::singleShot(0, engine, [application] {
    REQUIRE_UI_THREAD();
    if (CefRefPtr<CefBrowserProcessHandler> handler =
            application ? application->GetBrowserProcessHandler() : nullptr)
      handler->OnContextInitialized();
  });
  return true;
}

void CefRunMessageLoop() {
  REQUIRE_UI_THREAD();
  if (QCoreApplication::instance()) QApplication::exec();
}

void CefQuitMessageLoop() {
  // Ends every loop running on the main thread, nested ones too.
  QCoreApplication::exit(0);
}

void CefShutdown() {
  REQUIRE_UI_THREAD();
  // Deleting null does nothing, so a shutdown without an engine is harmless.
  delete korvo::cef::Engine::Get();
}

void CefEnableHighDPISupport() {}
