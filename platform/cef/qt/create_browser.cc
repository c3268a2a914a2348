// CefBrowserHost::CreateBrowser: a view with its page, the page's reporters
// and bridge, and a window handle that closes the browser on WM_CLOSE.
#include <QTimer>
#include <QWebEngineView>

#include "cef/cef_client.h"
#include "cef/qt/bridge_endpoint.h"
#include "cef/qt/browser.h"
#include "cef/qt/display_reporter.h"
#include "cef/qt/engine.h"
#include "cef/qt/load_reporter.h"
#include "cef/qt/page.h"
#include "cef/qt/popup_blocker.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/render_process_watcher.h"
#include "cef/qt/thread_check.h"
#include "cef/qt/url_from_text.h"
#include "win/widget_handles.h"

namespace korvo::cef {
namespace {

// The lambda holds a reference, so the browser lives at least as long as this handler is
// registered. WM_CLOSE is answered with 0 and never reaches DefWindowProcW, which would destroy
// the window at once; whether and when the view goes is left to CloseBrowser.
HWND RegisterBrowserWindow(QWebEngineView* view, CefRefPtr<Browser> browser) {
  return korvo::win::RegisterWidget(view, [browser](UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CLOSE) {
      browser->CloseBrowser(false);
      return LRESULT(0);
    }
    // Looked up for each message, because the handle is known only after RegisterWidget has
    // returned.
    return DefWindowProcW(browser->GetWindowHandle(), message, wparam, lparam);
  });
}

void AnnounceWhenLoopRuns(Engine* engine, CefRefPtr<Browser> browser) {
  // A zero timer fires on a later pass of the event loop, so OnAfterCreated reaches the client
  // after CreateBrowser has returned. With the engine as context, the call is dropped if the
  // engine goes first.
  QTimer::singleShot(0, engine, [browser] {
    REQUIRE_UI_THREAD();
    if (CefRefPtr<CefLifeSpanHandler> handler = browser->LifeSpanHandler())
      handler->OnAfterCreated(browser.get());
  });
}

}  // namespace
}  // namespace korvo::cef

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                                   const CefString& url, const CefBrowserSettings& settings,
                                   CefRefPtr<CefRequestContext> request_context) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  Engine* engine = Engine::Get();
  // Nothing has been created yet, so a failure here leaves nothing to undo.
  if (!engine) return false;
  // Without a parent the view is a window of its own.
  QWidget* parent = korvo::win::WidgetFromHandle(window_info.parent_window);
  auto* view = new QWebEngineView(parent);
  auto* page = new Page(engine->profile(), view);
  CefRefPtr<Browser> browser = new Browser(engine->NextBrowserId(), client, view, page);
  // Everything listens before the view starts the page's engine side.
  BridgeEndpoint::AttachTo(page);
  new LoadReporter(browser, page);
  new DisplayReporter(browser, page);
  new PopupBlocker(browser, page);
  new RenderProcessWatcher(engine, page);
  view->setPage(page);
  view->setGeometry(window_info.x, window_info.y, window_info.width, window_info.height);
  // This connection holds a reference to the browser until the view is gone. The signal comes from
  // QObject's destructor, when the view's widget part no longer exists.
  QObject::connect(view, &QObject::destroyed, engine, [browser] { browser->ViewDestroyed(); });
  browser->SetWindowHandle(RegisterBrowserWindow(view, browser));
  engine->AddBrowser(browser, view);

  // Without WS_VISIBLE the view stays hidden, but its page still loads.
  if (window_info.style & WS_VISIBLE) view->show();
  page->load(UrlFromText(ToQString(url)));
  AnnounceWhenLoopRuns(engine, browser);
  return true;
}
