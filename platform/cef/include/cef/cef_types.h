// Records and enumerations of the CEF API.
#pragma once

#include <cstddef>

#include "cef/cef_string.h"
#include "win/windows.h"

using CefWindowHandle = HWND;

// Runtime settings. Value-initialise, then set fields.
struct CefSettings {
  std::size_t size = 0;
  // Browser and renderer in this process (Chromium --single-process).
  int single_process = 0;
  int no_sandbox = 0;
  int windowless_rendering_enabled = 0;
  // When 0, switches on the process's own command line reach Chromium.
  int command_line_args_disabled = 0;
  // The folder of the persistent profile: cookies, storage and cache.
  CefString cache_path;
  // The user interface and Accept-Language locale, such as "zh-cn".
  CefString locale;
};

struct CefBrowserSettings {
  std::size_t size = 0;
};

// Where a browser's view goes: a visible child of parent_window at x, y.
struct CefWindowInfo {
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  CefWindowHandle parent_window = nullptr;
};

enum cef_window_open_disposition_t {
  WOD_UNKNOWN = 0,
  WOD_SUPPRESS_OPEN,
  WOD_CURRENT_TAB,
  WOD_SINGLETON_TAB,
  WOD_NEW_FOREGROUND_TAB,
  WOD_NEW_BACKGROUND_TAB,
  WOD_NEW_POPUP,
  WOD_NEW_WINDOW,
  WOD_SAVE_TO_DISK,
  WOD_OFF_THE_RECORD,
  WOD_IGNORE_ACTION,
};

// Chromium's net error codes (the ones this system names).
enum cef_errorcode_t {
  ERR_NONE = 0,
  ERR_FAILED = -2,
  ERR_ABORTED = -3,
  ERR_FILE_NOT_FOUND = -6,
  ERR_CONNECTION_REFUSED = -102,
  ERR_NAME_NOT_RESOLVED = -105,
};

enum CefProcessId {
  PID_BROWSER,
  PID_RENDERER,
};

// What a page asked of a new window's look; not read by this system.
struct CefPopupFeatures {};
