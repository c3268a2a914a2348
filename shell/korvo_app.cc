#include "shell/korvo_app.h"

#include <cstring>

#include "browser_app/browser_app.h"
#include "cef/cef_app.h"
#include "resources/resource.h"
#include "shell/engine_start.h"
#include "shell/instance_marker.h"
#include "shell/module_directory.h"

namespace {

// The name of the lock that lets one instance run per user. Fixed: a second
// start of any version finds the running one by it.
constexpr wchar_t kInstanceLockName[] = L"Pelmar";
// The lock itself. Held until the process ends.
HANDLE g_instance_mutex = nullptr;

BOOL FindMarkedWindow(HWND hwnd, LPARAM context) {
  if (GetPropW(hwnd, kMarkerName) != MarkerValueHandle()) return TRUE;
  *reinterpret_cast<HWND*>(context) = hwnd;
  return FALSE;
}

// The switch of the desktop entry's About action.
bool AboutBoxRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--about") == 0) return true;
  }
  return false;
}

// Shows the running instance's main window, if it has one yet, and hands it
// the About command when asked to, as its system menu would.
void BringRunningInstanceForward(bool show_about_box) {
  HWND running = nullptr;
  EnumWindows(FindMarkedWindow, reinterpret_cast<LPARAM>(&running));
  if (!running) return;
  ShowWindow(running, SW_SHOWNORMAL);
  SetForegroundWindow(running);
  if (show_about_box) PostMessageW(running, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
}

}  // namespace

int CKorvoApp::InitInstance() {
  const bool show_about_box = AboutBoxRequested(m_argc, m_argv);
  g_instance_mutex = CreateMutexW(nullptr, TRUE, kInstanceLockName);
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    BringRunningInstanceForward(show_about_box);
    return 0;
  }

  // Common controls, ActiveX hosting, the shell manager, the profile registry
  // key and the restart manager exist only on Windows; nothing here needs them.

  CefEnableHighDPISupport();
  CefMainArgs main_args(m_argc, m_argv);
  const int exit_code = CefExecuteProcess(main_args, nullptr, nullptr);
  if (exit_code >= 0) return exit_code;

  CefRefPtr<BrowserApp> app(new BrowserApp(show_about_box));
  StartKorvoEngine(main_args, app.get(), ModuleDirectory() + kStorageFolderName);
  CefRunMessageLoop();
  // The program's run ends through the process's end, inside the loop, and
  // never gets here; a loop that returns (the engine run without the
  // program's end) tears down in this order.
  CefShutdown();
  // The last reference: the destructor destroys the windows.
  app = nullptr;
  return 0;
}
