// The engine's start, one for the program and for the tests that run the
// whole system in their own process, so that both run the same engine.
#pragma once

#include "cef/cef_app.h"

// Initialises the engine for app: one process, storage and cache under
// cache_path, pages in Chinese (zh-cn). Returns what CefInitialize returns.
bool StartKorvoEngine(const CefMainArgs& main_args, CefRefPtr<CefApp> app,
                      const CefString& cache_path);
