// Browsers: a Chromium page shown in a child view of a window.
#pragma once

#include "cef/cef_base.h"
#include "cef/cef_frame.h"
#include "cef/cef_types.h"

class CefBrowserHost;
class CefClient;

// Browsers share the one profile of the runtime; no other context exists.
class CefRequestContext : public virtual CefBase {};

class CefBrowser : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  // True for browsers the engine opened for a page's new-window request; this
  // runtime never opens one, so browsers made by CreateBrowser answer false.
  virtual bool IsPopup() = 0;
  // Whether a document has been loaded in the main frame.
  virtual bool HasDocument() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual int GetIdentifier() = 0;
};

class CefBrowserHost : public virtual CefBase {
 public:
  // Makes a view on the address as a child of window_info.parent_window at
  // x, y, width, height, and returns at once; the client's OnAfterCreated
  // follows from the message loop. A plain absolute path becomes a file URL.
  static bool CreateBrowser(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                            const CefString& url, const CefBrowserSettings& settings,
                            CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Closes the browser as WM_CLOSE to its window does: DoClose, then
  // OnBeforeClose, then the view goes.
  virtual void CloseBrowser(bool force_close) = 0;
  // The browser's own view, a child window of its parent.
  virtual CefWindowHandle GetWindowHandle() = 0;
};
