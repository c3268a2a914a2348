// The main frame of a browser's page, the only frame the engine exposes.
#pragma once

#include "cef/cef_frame.h"
#include "cef/qt/browser.h"

namespace korvo::cef {

// A light handle made on each GetMainFrame; acts on the browser's page while
// the page exists and does nothing after. Main thread only.
class MainFrame : public CefFrame {
 public:
  explicit MainFrame(CefRefPtr<Browser> browser);

  // CefFrame methods:
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& string_val, const CefString& url) override;
  // Qt runs a script without a source address, so script_url and
  // start_line do not reach the engine.
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override;
  bool IsMain() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;

 private:
  const CefRefPtr<Browser> browser_;

  IMPLEMENT_REFCOUNTING(MainFrame);
};

}  // namespace korvo::cef
