// The one application object of the runtime: it fixes the engine's command
// line, creates the main window and the main browser once the engine is
// ready, registers the script extension, and owns the two windows.
#pragma once

#include "cef/cef_app.h"
#include "win/afxwin.h"

class BridgeHandler;
class CDlgPop;
class CKorvoDlg;
class PopupRequests;
struct PopupRequest;

class BrowserApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  // With show_about_box, the About box opens once the main window is shown.
  explicit BrowserApp(bool show_about_box = false);
  ~BrowserApp() override;

  // CefApp methods:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // CefBrowserProcessHandler methods:
  void OnContextInitialized() override;
  void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) override;

  // CefRenderProcessHandler methods:
  void OnWebKitInitialized() override;

  // The popup window's entry points, called by the script bridge. A popup
  // opens a moment after the call; calls that come faster than that are
  // merged, and the last one wins.
  void ShowPopup(int width, int height, const CString& url, const CString& title);
  void ClosePopup();

 private:
  // Retires the current popup window and opens a new one for the request.
  void OpenPopup(const PopupRequest& request);

  // The main window; owned. Set once by OnContextInitialized.
  CKorvoDlg* main_dialog_ = nullptr;
  // The popup window; owned. Set by the first ShowPopup.
  CDlgPop* popup_dialog_ = nullptr;
  // The PopWindow calls waiting for their popup; made by the first one.
  CefRefPtr<PopupRequests> popup_requests_;
  const bool show_about_box_;
  // Kept alive by the extension registration, not by this object.
  BridgeHandler* bridge_handler_ = nullptr;

  IMPLEMENT_REFCOUNTING(BrowserApp);
};

// The one BrowserApp, set by its constructor and never cleared.
extern BrowserApp* g_browserApp;
