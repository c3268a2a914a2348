// The subset of the Win32 window system and kernel API that Korvo calls, with
// the behaviour the system relies on. Implemented on Qt Widgets, X11 and POSIX.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;

// Opaque handles into the registry of live windows, menus and icons. A window
// handle is never reused within a run; operations on a dead one do nothing.
struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

constexpr WPARAM LOWORD(LPARAM value) { return WPARAM(value) & 0xFFFF; }
constexpr WPARAM HIWORD(LPARAM value) { return (WPARAM(value) >> 16) & 0xFFFF; }
constexpr LPARAM MAKELPARAM(int low, int high) {
  return LPARAM((DWORD(low) & 0xFFFF) | ((DWORD(high) & 0xFFFF) << 16));
}

// Messages.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;

// WM_SIZE kinds.
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// WM_SETICON kinds.
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// WM_SYSCOMMAND commands of the window system.
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;

// Dialog commands.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;  // a sizing border: the user may resize
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// Menus.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;

// System parameters.
constexpr UINT SPI_SETWORKAREA = 0x002F;  // WM_SETTINGCHANGE: the work area changed
constexpr UINT SPI_GETWORKAREA = 0x0030;

// Errors.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// Drive types.
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_CDROM = 5;

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Messages. Implemented in qt/window.cc.
// PostMessageW queues the message for the window and returns at
// once; SendMessageW delivers it before returning. To another process's
// window only WM_SYSCOMMAND with a command its application added to the
// window's system menu is delivered, as if the user had chosen it there.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// The window system's own handling of a message (WM_CLOSE destroys a plain
// window, WM_SYSCOMMAND runs the system commands).
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Windows. Implemented in qt/window.cc, SetWindowPos in qt/window_frame.cc.
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL SetForegroundWindow(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// Sizes are outer sizes, frame and caption included.
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int width, int height, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* rect);
// The outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// The owner of a top-level window or the parent of a child window.
HWND GetParent(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int size);
// GWL_STYLE only. A changed style shows once SetWindowPos runs with
// SWP_FRAMECHANGED.
constexpr int GWL_STYLE = -16;
long GetWindowLongW(HWND hwnd, int index);
long SetWindowLongW(HWND hwnd, int index, long value);

// Top-level windows and window properties. Implemented in
// qt/window_properties.cc.
// Top-level windows of every process on the display, topmost first. Stops when
// the callback returns FALSE.
BOOL EnumWindows(WNDENUMPROC callback, LPARAM context);

// Named values on a window, readable by any process on the display.
BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND hwnd, LPCWSTR name);
HANDLE RemovePropW(HWND hwnd, LPCWSTR name);

// System parameters (the work area). Implemented in qt/window_frame.cc.
BOOL SystemParametersInfoW(UINT action, UINT param, void* value, UINT flags);

// Menus. Implemented in qt/system_menu.cc.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL AppendMenuW(HMENU menu, UINT flags, std::uintptr_t id, LPCWSTR text);

// Resources the application handed down (win/resources.h). Implemented in
// qt/module_resources.cc.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
HICON LoadIconW(HINSTANCE instance, UINT id);

// Kernel services. Implemented in posix/process.cc, the process's end
// (GetCurrentProcess, TerminateProcess) in qt/process_end.cc.
// A per-user lock; ERROR_ALREADY_EXISTS from GetLastError when another process
// holds it. It is released when the process ends.
HANDLE CreateMutexW(void* attributes, BOOL initial_owner, LPCWSTR name);
DWORD GetLastError();
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
HANDLE GetCurrentProcess();
// Ends the process (win/process_end.h, EndCause::kWindowClosed): its windows
// disappear at once, the end work runs within its time limit, standard output
// is flushed. Called inside a nested loop (a page's dialog), it returns and
// the end finishes once the loops have returned; meanwhile no window message
// is delivered.
BOOL TerminateProcess(HANDLE process, UINT exit_code);

// Drives. Implemented in posix/drives.cc.
// The mount points of mounted block devices, in path order, each
// ending in '/', separated by nulls and closed by an empty entry.
DWORD GetLogicalDriveStringsW(DWORD size, LPWSTR buffer);
UINT GetDriveTypeW(LPCWSTR root);
