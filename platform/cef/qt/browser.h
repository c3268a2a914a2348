// A browser: a Chromium page in a child view of a window, its host and its
// main frame. CefBrowserHost::CreateBrowser is implemented in browser.cc.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEngineView>

#include "cef/cef_browser.h"
#include "cef/cef_client.h"
#include "qt/page.h"

namespace korvo::cef {

class AppFolder;

// A plain absolute path becomes its address in the app's folder (see
// app_folder.h); anything else is read as a user would type it into an
// address bar.
QUrl UrlFromText(const CefString& text, AppFolder& app_folder);

// Made by CreateBrowser; used on the main thread only. The engine holds a
// reference while it is open, and its page holds one while the page lives;
// the view and its page belong to the parent widget until the browser
// closes, then they are deleted.
class Browser : public CefBrowser, public CefBrowserHost {
 public:
  // Makes the browser's page as a child of the view and shows it there.
  Browser(Engine* engine, int id, CefRefPtr<CefClient> client, QWebEngineView* view);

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

  // The client's handlers while the browser is open and the process's end
  // has not begun, else null: nothing reaches a client on the way out.
  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefDownloadHandler> DownloadHandler();
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();

  CefRefPtr<CefClient> client() const { return client_; }
  Page* page() const { return page_; }
  QWebEngineView* view() const { return view_; }

  void SetWindowHandle(CefWindowHandle handle) { handle_ = handle; }
  // Its view goes (destroyed, or its window is): the browser closes without
  // asking its client.
  void CloseWithView();
  // At shutdown: closes without telling the client.
  void Discard();

 private:
  bool ReachesClient() const;
  // OnBeforeClose, then the view goes.
  void FinishClose();

  const int id_;
  const CefRefPtr<CefClient> client_;
  QPointer<QWebEngineView> view_;  // owned by the parent widget until the close
  QPointer<Page> page_;            // owned by the view
  CefWindowHandle handle_ = nullptr;
  bool closed_ = false;

  IMPLEMENT_REFCOUNTING(Browser);
};

}  // namespace korvo::cef
