/*
 * Forwards a client's frame calls to the browser's page. No page pointer is stored: each call
 * fetches it again and tests it for null, and GetURL then returns an empty string.
 */
#include "cef/qt/main_frame.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"
#include "cef/qt/url_from_text.h"

namespace korvo::cef {

MainFrame::MainFrame(CefRefPtr<Browser> browser) : browser_(browser) {}

void MainFrame::LoadURL(const CefString& url) {
  REQUIRE_UI_THREAD();
  if (QWebEnginePage* page = browser_->page()) page->load(UrlFromText(ToQString(url)));
}

void MainFrame::LoadString(const CefString& string_val, const CefString& url) {
  REQUIRE_UI_THREAD();
  QWebEnginePage* page = browser_->page();
  if (!page) return;
  // Both arguments are converted here because the deferred call below can run after the caller's
  // strings are gone.
  const QString html = ToQString(string_val);
  const QUrl base_url(ToQString(url));
  // Starting a navigation from inside the engine's load signal re-enters the
  // navigation that is being reported; wait for the loop.
  if (browser_->InLoadSignal()) {
    // The page is the timer's context object, so Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, page, [page, html, base_url] { page->setHtml(html, base_url); });
  } else {
    page->setHtml(html, base_url);
  }
}

void MainFrame::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  REQUIRE_UI_THREAD();
  // MainWorld is where the page's own scripts run, so the code shares their globals.
  if (QWebEnginePage* page = browser_->page())
    page->runJavaScript(ToQString(code), QWebEngineScript::MainWorld);
}

bool MainFrame::IsMain() { return true; }

CefString MainFrame::GetURL() {
  QWebEnginePage* page = browser_->page();
  return page ? FromQString(page->url().toString()) : CefString();
}

CefRefPtr<CefBrowser> MainFrame::GetBrowser() { return browser_.get(); }

}  // namespace korvo::cef
