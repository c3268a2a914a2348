// A browser without an engine: records what the system asks of its main
// frame and host, for handler tests.
#pragma once

#include <string>
#include <vector>

#include "cef/cef_browser.h"

namespace korvo::test {

// Notes down loads and scripts in call order and carries none of them out; a test reads the public
// lists afterwards.
class StubFrame : public CefFrame {
 public:
  void LoadURL(const CefString& url) override { loaded_urls.push_back(url.ToString()); }
  void LoadString(const CefString& html, const CefString& url) override {
    loaded_strings.push_back({html.ToString(), url.ToString()});
  }
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override {
    scripts.push_back(code.ToString());
  }
  bool IsMain() override { return true; }
  CefString GetURL() override { return CefString(); }
  // There is no way back from this frame to its browser, so a test must hand the browser over
  // separately.
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }

  struct LoadedString {
    std::string html;
    std::string url;
  };
  std::vector<std::string> loaded_urls;
  std::vector<LoadedString> loaded_strings;
  std::vector<std::string> scripts;

  IMPLEMENT_REFCOUNTING(StubFrame);
};

// Browser and host are one object, so a test sees the calls to either in one place. It is
// reference counted: hold it in a CefRefPtr, as the last release deletes it.
class StubBrowser : public CefBrowser, public CefBrowserHost {
 public:
  explicit StubBrowser(CefWindowHandle window = nullptr) : window_(window) {}

  // CefBrowser methods:
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  // Compares the objects themselves, since GetIdentifier() gives 1 for every stub.
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that.get() == this; }
  bool IsPopup() override { return is_popup; }
  bool HasDocument() override { return has_document; }
  CefRefPtr<CefFrame> GetMainFrame() override { return frame; }
  int GetIdentifier() override { return 1; }

  // CefBrowserHost methods:
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  // Only counts the request, forced or not; nothing closes and no handler is called back.
  void CloseBrowser(bool force_close) override { ++close_requests; }
  CefWindowHandle GetWindowHandle() override { return window_; }

  // Typed as the stub, not as CefFrame, so that tests can reach its lists.
  CefRefPtr<StubFrame> frame = new StubFrame;
  bool is_popup = false;
  bool has_document = true;
  int close_requests = 0;

 private:
  CefWindowHandle window_;

  IMPLEMENT_REFCOUNTING(StubBrowser);
};

}  // namespace korvo::test
