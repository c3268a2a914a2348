/*
 * Turns what a page signals (address, title, icon, hovered link, full screen, console output) into
 * calls on the browser's display handler. The constructor does the wiring, and each slot then asks
 * the browser for its handler at the moment of the event, so an event without a handler is
 * dropped. Full screen goes further: it is granted with or without a handler, and it switches the
 * Escape shortcut that the constructor left disabled.
 */
#include "cef/qt/display_reporter.h"

#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>
#include <vector>

#include "cef/qt/page.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

DisplayReporter::DisplayReporter(CefRefPtr<Browser> browser, Page* page)
    : QObject(page), browser_(browser) {
  connect(page, &QWebEnginePage::urlChanged, this, &DisplayReporter::OnUrlChanged);
  connect(page, &QWebEnginePage::titleChanged, this, &DisplayReporter::OnTitleChanged);
  connect(page, &QWebEnginePage::iconUrlChanged, this, &DisplayReporter::OnIconUrlChanged);
  connect(page, &QWebEnginePage::linkHovered, this, &DisplayReporter::OnLinkHovered);
  connect(page, &QWebEnginePage::fullScreenRequested, this,
          &DisplayReporter::OnFullScreenRequested);
  // As in Chromium's own windows, Escape ends a page's full screen.
  exit_full_screen_ = new QShortcut(QKeySequence(Qt::Key_Escape), browser->view());
  // Escape counts only while the focus is in this view or a widget inside it, so other windows and
  // views keep theirs.
  exit_full_screen_->setContext(Qt::WidgetWithChildrenShortcut);
  // While disabled, the shortcut leaves Escape to the page, which may use it for its own dialogs.
  exit_full_screen_->setEnabled(false);
  // The page answers this action with a full-screen request whose toggleOn is false, so
  // OnFullScreenRequested also disables the shortcut and tells the handler.
  connect(exit_full_screen_, &QShortcut::activated, page,
          [page] { page->triggerAction(QWebEnginePage::ExitFullScreen); });
  // A callback instead of a signal, since the page needs the returned bool. It captures a bare
  // this, which relies on the reporter being the page's child.
  page->SetConsoleHandler([this](const QString& message, const QString& source, int line) {
    return OnConsoleMessage(message, source, line);
  });
}

void DisplayReporter::OnUrlChanged(const QUrl& url) {
  REQUIRE_UI_THREAD();
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnAddressChange(browser_.get(), browser_->GetMainFrame(), FromQString(url.toString()));
}

void DisplayReporter::OnTitleChanged(const QString& title) {
  REQUIRE_UI_THREAD();
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnTitleChange(browser_.get(), FromQString(title));
}

void DisplayReporter::OnIconUrlChanged(const QUrl& url) {
  REQUIRE_UI_THREAD();
  std::vector<CefString> icon_urls;
  // A page without an icon is reported as an empty list, not as a list holding one empty address.
  if (!url.isEmpty()) icon_urls.push_back(FromQString(url.toString()));
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnFaviconURLChange(browser_.get(), icon_urls);
}

void DisplayReporter::OnLinkHovered(const QString& url) {
  REQUIRE_UI_THREAD();
  // The URL is empty when the pointer leaves a link, which clears the status text.
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnStatusMessage(browser_.get(), FromQString(url));
}

void DisplayReporter::OnFullScreenRequested(QWebEngineFullScreenRequest request) {
  REQUIRE_UI_THREAD();
  // Accepted before the handler is told, because the engine changes mode only for an accepted
  // request.
  request.accept();
  exit_full_screen_->setEnabled(request.toggleOn());
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnFullscreenModeChange(browser_.get(), request.toggleOn());
}

bool DisplayReporter::OnConsoleMessage(const QString& message, const QString& source, int line) {
  REQUIRE_UI_THREAD();
  // Without a handler the result is false, the same as from a handler that did not take the
  // message.
  CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler();
  return handler &&
         handler->OnConsoleMessage(browser_.get(), FromQString(message), FromQString(source), line);
}

}  // namespace korvo::cef
