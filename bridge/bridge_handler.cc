/*
 * Turns script calls into native actions. Execute picks the action by the function's name and
 * returns the helper's result as its own; no branch sets a return value or an exception text.
 * Popup calls go through g_browserApp, while closing the main window and loading the start page go
 * through g_mainClientHandler, and each pointer is tested before use.
 */
#include "bridge/bridge_handler.h"

#include "bridge/removable_drive.h"
#include "browser_app/browser_app.h"
#include "client/main_client_handler.h"
#include "popup/close_notification.h"
#include "shell/module_directory.h"

bool BridgeHandler::Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                            const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                            CefString& exception) {
  if (name == "FlashMemory") {
    OpenRemovableDrive();
    return true;
  }
  if (name == "PopWindow") return PopWindow(arguments);
  if (name == "Close") return Close(arguments);
  if (name == "CloseWindow") return CloseWindow();
  if (name == "BackIndex") return BackIndex();
  return false;
}

bool BridgeHandler::PopWindow(const CefV8ValueList& arguments) {
  // A wrong count returns false, but a wrong type returns true and opens nothing: ("400", 300,
  // url, title) fails IsInt on its first value and ends there.
  if (arguments.size() != 4) return false;
  if (!arguments[0]->IsInt() || !arguments[1]->IsInt() || !arguments[2]->IsString() ||
      !arguments[3]->IsString())
    return true;
  // Sizes pass unchecked: the window system applies its own limits.
  if (g_browserApp)
    g_browserApp->ShowPopup(arguments[0]->GetIntValue(), arguments[1]->GetIntValue(),
                            arguments[2]->GetStringValue().ToWString(),
                            arguments[3]->GetStringValue().ToWString());
  return true;
}

bool BridgeHandler::Close(const CefV8ValueList& arguments) {
  if (arguments.size() != 2) return false;
  if (arguments[0]->IsInt() && arguments[1]->IsString() && g_browserApp) g_browserApp->ClosePopup();
  // The page is told whatever the values' types.
  SendCloseNotification(arguments[0]->GetIntValue(), arguments[1]->GetStringValue().ToWString());
  return true;
}

bool BridgeHandler::CloseWindow() {
  if (g_mainClientHandler && g_mainClientHandler->GetBrowserWindow())
    PostMessageW(g_mainClientHandler->GetBrowserWindow(), WM_CLOSE, 0, 0);
  return true;
}

bool BridgeHandler::BackIndex() {
  CefRefPtr<CefBrowser> main_browser =
      g_mainClientHandler ? g_mainClientHandler->GetMainBrowser() : nullptr;
  if (main_browser) main_browser->GetMainFrame()->LoadURL(StartPageAddress());
  return false;
}
