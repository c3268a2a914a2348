#pragma once

#include "cef/cef_base.h"
#include "cef/cef_command_line.h"

// Browser-process events. Called on the main thread.
class CefBrowserProcessHandler : public virtual CefBase {
 public:
  // The engine is ready for browsers.
  virtual void OnContextInitialized() {}
  // The engine starts a render process other than this one (never in
  // single-process mode).
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {}
};
