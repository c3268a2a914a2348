/*
 * Turns Qt's new-window signal into an OnBeforePopup call on the browser's life-span handler. The
 * constructor connects the page's signal to OnNewWindowRequested, which translates the request's
 * URL, destination and user gesture into CEF's arguments. The handler's return value, and whatever
 * it writes into the window info, client, settings and script-access flag, go unused once the call
 * ends.
 */
#include "cef/qt/popup_blocker.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {
namespace {

cef_window_open_disposition_t Disposition(QWebEngineNewWindowRequest::DestinationType type) {
  switch (type) {
    case QWebEngineNewWindowRequest::InNewWindow:
      return WOD_NEW_WINDOW;
    case QWebEngineNewWindowRequest::InNewTab:
      return WOD_NEW_FOREGROUND_TAB;
    case QWebEngineNewWindowRequest::InNewDialog:
      return WOD_NEW_POPUP;
    case QWebEngineNewWindowRequest::InNewBackgroundTab:
      return WOD_NEW_BACKGROUND_TAB;
  }
  // Reached only by a value outside the four cases; with no default label, the compiler can warn
  // when Qt adds a destination type.
  return WOD_UNKNOWN;
}

}  // namespace

PopupBlocker::PopupBlocker(CefRefPtr<Browser> browser, QWebEnginePage* page)
    : QObject(page), browser_(browser) {
  connect(page, &QWebEnginePage::newWindowRequested, this, &PopupBlocker::OnNewWindowRequested);
}

void PopupBlocker::OnNewWindowRequested(QWebEngineNewWindowRequest& request) {
  REQUIRE_UI_THREAD();
  CefRefPtr<CefLifeSpanHandler> handler = browser_->LifeSpanHandler();
  if (!handler) return;
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client = browser_->client();
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  // Whatever the answer, the request is left unanswered, so no window opens.
  handler->OnBeforePopup(browser_.get(), browser_->GetMainFrame(),
                         FromQString(request.requestedUrl().toString()), CefString(),
                         Disposition(request.destination()), request.isUserInitiated(),
                         CefPopupFeatures(), window_info, client, settings, &no_javascript_access);
}

}  // namespace korvo::cef
