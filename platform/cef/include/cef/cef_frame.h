#pragma once

#include "cef/cef_base.h"
#include "cef/cef_string.h"

class CefBrowser;

// A frame of a page. The main frame is the only one the engine exposes.
class CefFrame : public virtual CefBase {
 public:
  virtual void LoadURL(const CefString& url) = 0;
  // Shows the HTML as if it had been loaded from the address.
  virtual void LoadString(const CefString& string_val, const CefString& url) = 0;
  // Runs the script in the page's own world; the result is dropped.
  virtual void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                 int start_line) = 0;
  virtual bool IsMain() = 0;
  virtual CefString GetURL() = 0;
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
};
