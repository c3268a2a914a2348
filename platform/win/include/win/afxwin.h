// The subset of the MFC window framework that Korvo uses: the application
// object, windows with message maps, dialogs from templates, menus and the host
// string. Implemented on Qt Widgets.
#pragma once

#include <string>

#include "win/windows.h"

// The framework's wide string. Paths, titles and script texts are built in
// it. LoadString is implemented in qt/module_resources.cc.
class CString : public std::wstring {
 public:
  using std::wstring::wstring;
  CString() = default;
  CString(const std::wstring& text) : std::wstring(text) {}          // NOLINT: implicit like MFC
  CString(const wchar_t* text) : std::wstring(text ? text : L"") {}  // NOLINT
  bool IsEmpty() const { return empty(); }
  operator LPCWSTR() const { return c_str(); }  // NOLINT: implicit like MFC
  // Loads a string resource; false (and an empty string) when it is missing.
  BOOL LoadString(UINT id);
};

class CWnd;
class CMenu;

// Message maps: a static table per class, searched from the most derived class
// to CWnd. A message without an entry gets the window's default handling.
struct AFX_MSGMAP_ENTRY {
  UINT message;
  LRESULT (*handler)(CWnd* window, WPARAM wparam, LPARAM lparam);
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* (*base_map)();
  const AFX_MSGMAP_ENTRY* entries;
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                     \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                    \
  { 0, nullptr }                                                             \
  }                                                                          \
  ;                                                                          \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                               \
  }

#define AFX_MSG_ENTRY(message, call)                                    \
  {message, [](CWnd* window, WPARAM wparam, LPARAM lparam) -> LRESULT { \
     auto* self = static_cast<ThisClass*>(window);                      \
     (void)wparam;                                                      \
     (void)lparam;                                                      \
     call;                                                              \
     return 0;                                                          \
   }},
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, self->OnClose())
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, self->OnDestroy())
#define ON_WM_SIZE() \
  AFX_MSG_ENTRY(WM_SIZE, self->OnSize(UINT(wparam), int(LOWORD(lparam)), int(HIWORD(lparam))))
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, self->OnSysCommand(UINT(wparam), lparam))
#define ON_WM_SETTINGCHANGE()     \
  AFX_MSG_ENTRY(WM_SETTINGCHANGE, \
                self->OnSettingChange(UINT(wparam), reinterpret_cast<LPCWSTR>(lparam)))

#define afx_msg

// Type information for window classes: a class name and its base.
struct CRuntimeClass {
  const char* m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;
};
#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
#define DECLARE_DYNAMIC(theClass)             \
 public:                                      \
  static const CRuntimeClass class##theClass; \
  const CRuntimeClass* GetRuntimeClass() const override;
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                           \
  const CRuntimeClass theClass::class##theClass = {#theClass, RUNTIME_CLASS(baseClass)}; \
  const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

// Implemented in qt/window.cc.
class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  static const CRuntimeClass classCWnd;
  virtual const CRuntimeClass* GetRuntimeClass() const;

  // The window object of a handle: the one attached to it, or a temporary one
  // that lives as long as the window.
  static CWnd* FromHandle(HWND hwnd);
  // Insert-after value of SetWindowPos.
  static const CWnd wndNoTopMost;

  HWND GetSafeHwnd() const { return m_hWnd; }
  BOOL ShowWindow(int command);
  BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int width, int height, UINT flags);
  void SetWindowText(LPCWSTR text);
  void GetClientRect(RECT* rect) const;
  // Centres the window over its owner, kept inside the owner screen's work area.
  void CenterWindow(CWnd* alternate_owner = nullptr);
  // Removes and adds style bits; with flags, the frame is recomputed at once.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  CMenu* GetSystemMenu(BOOL revert) const;
  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
  virtual BOOL DestroyWindow();
  // Disconnects this object from its window and returns the window, which
  // from then on gets only the default handling.
  HWND Detach();

  // Delivers one message to this window: the message map first, then the
  // default handling. Called by the window system.
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);

  HWND m_hWnd = nullptr;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // The default handling of the message being handled.
  LRESULT Default();
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual BOOL OnCommand(WPARAM wparam, LPARAM lparam);

 private:
  // A temporary object of FromHandle.
  explicit CWnd(HWND hwnd);

  struct CurrentMessage {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  };
  CurrentMessage current_message_{};
};

// Implemented in qt/system_menu.cc.
class CMenu {
 public:
  explicit CMenu(HMENU menu) : m_hMenu(menu) {}
  BOOL AppendMenu(UINT flags, std::uintptr_t id = 0, LPCWSTR text = nullptr);
  HMENU m_hMenu;
};

// A dialog made from a dialog template of the resources. Modeless with
// Create, modal with DoModal. Implemented in qt/dialog.cc.
class CDialog : public CWnd {
 public:
  static const CRuntimeClass classCDialog;
  const CRuntimeClass* GetRuntimeClass() const override;

  explicit CDialog(UINT template_id, CWnd* parent = nullptr);
  // Creates a new window from the template, owned by the parent window, and
  // attaches this object to it; OnInitDialog runs inside.
  BOOL Create(UINT template_id, CWnd* parent = nullptr);
  // Creates the window and runs it in a message loop of its own until it ends.
  virtual std::intptr_t DoModal();
  // Ends a modal dialog with the result; hides a modeless one.
  void EndDialog(int result);
  virtual BOOL OnInitDialog();

 protected:
  virtual void OnOK();
  virtual void OnCancel();
  LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

  UINT template_id_;
  CWnd* parent_;

 private:
  bool modal_ = false;
  bool ended_ = false;
  int modal_result_ = IDCANCEL;
};

// The dialog class of newer MFC; the same as CDialog here.
class CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;
};

// The application object and the program's entry. Implemented in
// qt/app_entry.cc.
class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // The whole run of the program; its result is the exit status.
  virtual int InitInstance() = 0;
  HICON LoadIcon(UINT id) const;

  HINSTANCE m_hInstance = nullptr;
  // The process's arguments, the Linux form of the module instance.
  int m_argc = 0;
  char** m_argv = nullptr;
};

CWinApp* AfxGetApp();
// The program's entry: starts the window system and runs the one application
// object's InitInstance.
int AfxWinMain(int argc, char** argv);
