// A browser: a Chromium page in a child view of a window, and its host.
#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "cef/cef_browser.h"
#include "cef/cef_client.h"

namespace korvo::cef {

// Made by CreateBrowser; used on the main thread only. The engine holds a
// reference while it is open; the view and its page belong to the parent
// widget until the browser closes, then they are deleted.
class Browser : public CefBrowser, public CefBrowserHost {
 public:
  Browser(int id, CefRefPtr<CefClient> client, QWebEngineView* view, QWebEnginePage* page);

  // CefBrowser methods:
  CefRefPtr<CefBrowserHost> GetHost() override;
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override;
  bool HasDocument() override;
  CefRefPtr<CefFrame> GetMainFrame() override;
  int GetIdentifier() override;

  // CefBrowserHost methods:
  CefRefPtr<CefBrowser> GetBrowser() override;
  void CloseBrowser(bool force_close) override;
  CefWindowHandle GetWindowHandle() override;

  // The client's handlers while the browser is open, else null.
  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefDownloadHandler> DownloadHandler();
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();

  CefRefPtr<CefClient> client() const { return client_; }
  QWebEnginePage* page() const { return page_; }
  QWebEngineView* view() const { return view_; }
  bool closed() const { return closed_; }

  void SetWindowHandle(CefWindowHandle handle) { handle_ = handle; }
  // Whether a main-frame load is under way.
  void SetLoading(bool loading) { loading_ = loading; }
  bool loading() const { return loading_; }
  // A main-frame load has committed.
  void SetHasDocument() { has_document_ = true; }
  // While a load callback runs, navigations must wait for the loop.
  void EnterLoadSignal() { ++load_signal_depth_; }
  void LeaveLoadSignal() { --load_signal_depth_; }
  bool InLoadSignal() const { return load_signal_depth_ > 0; }

  // Its view was destroyed with its parent: the browser closes without asking.
  void ViewDestroyed();
  // At shutdown: closes without telling the client.
  void Discard();

 private:
  // OnBeforeClose, then the view goes.
  void FinishClose();

  const int id_;
  const CefRefPtr<CefClient> client_;
  QPointer<QWebEngineView> view_;
  QPointer<QWebEnginePage> page_;
  CefWindowHandle handle_ = nullptr;
  bool has_document_ = false;
  bool loading_ = false;
  bool closed_ = false;
  int load_signal_depth_ = 0;

  IMPLEMENT_REFCOUNTING(Browser);
};

}  // namespace korvo::cef
