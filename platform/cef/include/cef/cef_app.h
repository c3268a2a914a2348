// The application object and the process functions of the runtime.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_browser_process_handler.h"
#include "cef/cef_command_line.h"
#include "cef/cef_render_process_handler.h"
#include "cef/cef_types.h"

class CefApp : public virtual CefBase {
 public:
  // Called once, before the engine starts, with the process's own command
  // line (empty when command_line_args_disabled); the switches it holds after
  // the call are handed to Chromium.
  virtual void OnBeforeCommandLineProcessing(const CefString& process_type,
                                             CefRefPtr<CefCommandLine> command_line) {}
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// The Linux form: the process's arguments.
struct CefMainArgs {
  CefMainArgs(int argc_arg, char** argv_arg) : argc(argc_arg), argv(argv_arg) {}
  int argc;
  char** argv;
};

// -1 for the browser process. Chromium's helper processes are the engine's
// own executable, so an invocation carrying a --type= switch is not ours to
// run: it gets 0 and should end.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);
// Prepares the engine; OnContextInitialized follows from the message loop.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);
// Runs until CefQuitMessageLoop.
void CefRunMessageLoop();
void CefQuitMessageLoop();
// Closes every browser's page, then the profile.
void CefShutdown();
// Qt 6 follows the screen's scale by itself; kept for the start-up sequence.
void CefEnableHighDPISupport();
