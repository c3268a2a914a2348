#include "qt/browser.h"

#include <QTimer>
#include <QWebEngineScript>

#include "qt/app_folder.h"
#include "qt/context_menu.h"
#include "qt/engine.h"
#include "qt/file_path.h"
#include "qt/qt_string.h"
#include "qt/thread_check.h"
#include "win/nested_loops.h"
#include "win/process_end.h"
#include "win/widget_handles.h"

namespace korvo::cef {
namespace {

// The main frame of a browser's page, the only frame the engine exposes. A
// light handle made on each GetMainFrame; acts on the browser's page while
// the page exists and does nothing after.
class MainFrame : public CefFrame {
 public:
  explicit MainFrame(CefRefPtr<Browser> browser) : browser_(browser) {}

  // CefFrame methods:
  void LoadURL(const CefString& url) override {
    REQUIRE_UI_THREAD();
    Page* page = browser_->page();
    Engine* engine = Engine::Get();
    if (page && engine) page->LoadFromShell(UrlFromText(url, engine->app_folder()));
  }

  void LoadString(const CefString& string_val, const CefString& url) override {
    REQUIRE_UI_THREAD();
    if (Page* page = browser_->page())
      page->ShowContent(ToQString(string_val), QUrl(ToQString(url)));
  }

  // Qt runs a script without a source address, so script_url and start_line
  // do not reach the engine.
  void ExecuteJavaScript(const CefString& code, const CefString& script_url,
                         int start_line) override {
    REQUIRE_UI_THREAD();
    if (QWebEnginePage* page = browser_->page())
      page->runJavaScript(ToQString(code), QWebEngineScript::MainWorld);
  }

  bool IsMain() override { return true; }

  CefString GetURL() override {
    QWebEnginePage* page = browser_->page();
    return page ? FromQString(page->url().toString()) : CefString();
  }

  CefRefPtr<CefBrowser> GetBrowser() override { return browser_.get(); }

 private:
  const CefRefPtr<Browser> browser_;

  IMPLEMENT_REFCOUNTING(MainFrame);
};

// A handle for the view whose WM_CLOSE closes the browser; the window it is
// in being destroyed (WM_DESTROY) closes it without asking.
HWND RegisterBrowserWindow(QWebEngineView* view, CefRefPtr<Browser> browser) {
  return korvo::win::RegisterWidget(view, [browser](UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_CLOSE:
        browser->CloseBrowser(false);
        return LRESULT(0);
      case WM_DESTROY:
        browser->CloseWithView();
        return LRESULT(0);
      default:
        return DefWindowProcW(browser->GetWindowHandle(), message, wparam, lparam);
    }
  });
}

}  // namespace

QUrl UrlFromText(const CefString& text, AppFolder& app_folder) {
  const QString address = ToQString(text);
  if (address.startsWith(QLatin1Char('/'))) return app_folder.AddressOf(FileNameBytes(text));
  return QUrl::fromUserInput(address);
}

Browser::Browser(Engine* engine, int id, CefRefPtr<CefClient> client, QWebEngineView* view)
    : id_(id), client_(client), view_(view) {
  // Made here, not among the initialisers: the page takes a reference, and
  // the reference count is set up after the other members.
  page_ = new Page(engine, this, view);
  view->setPage(page_);
}

CefRefPtr<CefBrowserHost> Browser::GetHost() { return this; }

bool Browser::IsSame(CefRefPtr<CefBrowser> that) { return that.get() == this; }

// The engine opens no browser of its own for a page's new window: every
// browser here was made by CreateBrowser.
bool Browser::IsPopup() { return false; }

bool Browser::HasDocument() { return page_ && page_->has_document(); }

CefRefPtr<CefFrame> Browser::GetMainFrame() { return new MainFrame(this); }

int Browser::GetIdentifier() { return id_; }

CefRefPtr<CefBrowser> Browser::GetBrowser() { return this; }

void Browser::CloseBrowser(bool force_close) {
  REQUIRE_UI_THREAD();
  if (closed_) return;
  CefRefPtr<CefLifeSpanHandler> life_span = LifeSpanHandler();
  // True: the client closes the parent window itself, and the view goes with it.
  if (life_span && life_span->DoClose(this)) return;
  FinishClose();
}

CefWindowHandle Browser::GetWindowHandle() { return closed_ ? nullptr : handle_; }

bool Browser::ReachesClient() const { return !closed_ && client_ && korvo::win::EndAdmits(); }

CefRefPtr<CefDisplayHandler> Browser::DisplayHandler() {
  return ReachesClient() ? client_->GetDisplayHandler() : nullptr;
}

CefRefPtr<CefDownloadHandler> Browser::DownloadHandler() {
  return ReachesClient() ? client_->GetDownloadHandler() : nullptr;
}

CefRefPtr<CefLifeSpanHandler> Browser::LifeSpanHandler() {
  return ReachesClient() ? client_->GetLifeSpanHandler() : nullptr;
}

CefRefPtr<CefLoadHandler> Browser::LoadHandler() {
  return ReachesClient() ? client_->GetLoadHandler() : nullptr;
}

void Browser::CloseWithView() {
  REQUIRE_UI_THREAD();
  if (!closed_) FinishClose();
}

void Browser::Discard() {
  closed_ = true;
  handle_ = nullptr;
}

void Browser::FinishClose() {
  CefRefPtr<Browser> keep_alive(this);
  CefRefPtr<CefLifeSpanHandler> life_span = LifeSpanHandler();
  closed_ = true;
  // Whatever the page waits for goes with it, answered as cancelled; the
  // dialogs' nested loops return before the view and page are deleted.
  if (page_) page_->CloseDialogs();
  if (life_span) life_span->OnBeforeClose(this);
  handle_ = nullptr;
  if (Engine* engine = Engine::Get()) engine->RemoveBrowser(this);
  if (view_) {
    view_->hide();
    korvo::win::AfterNestedLoops([view = view_] { delete view.data(); });
  }
}

}  // namespace korvo::cef

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                                   const CefString& url, const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  Engine* engine = Engine::Get();
  if (!engine) return false;
  // Without a parent the view is a window of its own.
  auto* view = new QWebEngineView(korvo::win::WidgetFromHandle(window_info.parent_window));
  CefRefPtr<Browser> browser = new Browser(engine, engine->NextBrowserId(), client, view);
  view->setGeometry(window_info.x, window_info.y, window_info.width, window_info.height);
  UseContextMenu(view);
  QObject::connect(view, &QObject::destroyed, engine, [browser] { browser->CloseWithView(); });
  browser->SetWindowHandle(RegisterBrowserWindow(view, browser));
  engine->AddBrowser(browser, view);

  if (window_info.style & WS_VISIBLE) view->show();
  browser->page()->load(UrlFromText(url, engine->app_folder()));
  // Announced once the loop runs, as CEF does.
  QTimer::singleShot(0, engine, [browser] {
    REQUIRE_UI_THREAD();
    if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler())
      handler->OnAfterCreated(browser.get());
  });
  return true;
}
