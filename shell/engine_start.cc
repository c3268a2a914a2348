/*
 * Starts CEF in single-process mode, so page scripts run on a thread of this process.
 */
#include "shell/engine_start.h"

bool StartKorvoEngine(const CefMainArgs& main_args, CefRefPtr<CefApp> app,
                      const CefString& cache_path) {
  CefSettings settings;
  // CEF uses the size to check which layout of the struct it was given.
  settings.size = sizeof(settings);
  settings.single_process = 1;
  settings.no_sandbox = 0;
  settings.windowless_rendering_enabled = 1;
  settings.cache_path = cache_path;
  settings.locale = "zh-cn";
  return CefInitialize(main_args, settings, app, nullptr);
}
