#pragma once

#include <vector>

#include "cef/cef_base.h"
#include "cef/cef_browser.h"

// Changes of what a browser shows. Called on the main thread.
class CefDisplayHandler : public virtual CefBase {
 public:
  virtual void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                               const CefString& url) {}
  virtual void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {}
  virtual void OnFaviconURLChange(CefRefPtr<CefBrowser> browser,
                                  const std::vector<CefString>& icon_urls) {}
  // A page entered or left full screen; the runtime has already accepted it.
  virtual void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {}
  // The engine shows tooltips itself and never asks; kept for the table.
  virtual bool OnTooltip(CefRefPtr<CefBrowser> browser, CefString& text) { return false; }
  // The hovered link's address, or empty.
  virtual void OnStatusMessage(CefRefPtr<CefBrowser> browser, const CefString& value) {}
  // False lets the runtime log the message as usual.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message,
                                const CefString& source, int line) {
    return false;
  }
};
