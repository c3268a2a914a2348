/*
 * Turns the page's loadingChanged signal into browser state and load handler calls. The browser's
 * state is updated first, whether or not a handler exists. A start reports the loading state as
 * true and then OnLoadStart; an ending reports OnLoadEnd or OnLoadError and then the state as
 * false, so the two state reports enclose the others.
 */
#include "cef/qt/load_reporter.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "cef/qt/load_signal_scope.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

LoadReporter::LoadReporter(CefRefPtr<Browser> browser, QWebEnginePage* page)
    : QObject(page), browser_(browser), page_(page) {
  connect(page, &QWebEnginePage::loadingChanged, this, &LoadReporter::OnLoadingChanged);
}

void LoadReporter::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  REQUIRE_UI_THREAD();
  LoadSignalScope in_load_signal(browser_.get());
  browser_->SetLoading(info.status() == QWebEngineLoadingInfo::LoadStartedStatus);
  // A failure in the HTTP status domain, such as a 404, still delivered a page and so counts as a
  // document. Other failures and stopped loads leave this state untouched.
  if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
      (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
       info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)) {
    browser_->SetHasDocument();
  }
  CefRefPtr<CefLoadHandler> handler = browser_->LoadHandler();
  if (!handler) return;
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      ReportLoadingState(handler, true);
      handler->OnLoadStart(browser_.get(), browser_->GetMainFrame());
      // Returns rather than breaks, since the report after the switch would declare the load over.
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      ReportEnd(handler, info);
      break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      // An HTTP error status is a page the server sent: the load ended.
      if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        ReportEnd(handler, info);
      else
        ReportError(handler, info);
      break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      ReportError(handler, info);
      break;
  }
  ReportLoadingState(handler, false);
}

void LoadReporter::ReportEnd(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info) {
  // A success outside the HTTP status domain has no status code to pass on, so it is reported as
  // 200; a 404 page is reported as 404.
  const int status =
      info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 200;
  handler->OnLoadEnd(browser_.get(), browser_->GetMainFrame(), status);
}

void LoadReporter::ReportError(CefRefPtr<CefLoadHandler> handler,
                               const QWebEngineLoadingInfo& info) {
  // A nonzero code and its text pass through unchanged. Zero is replaced, because the handler
  // would read it as no error: a stopped load becomes ERR_ABORTED, a failed one ERR_FAILED.
  int code = info.errorCode();
  QString text = info.errorString();
  // A stopped load carries no code of its own: Chromium calls it aborted.
  if (code == 0) {
    const bool stopped = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus;
    code = stopped ? ERR_ABORTED : ERR_FAILED;
    text = stopped ? QStringLiteral("net::ERR_ABORTED") : QStringLiteral("net::ERR_FAILED");
  }
  handler->OnLoadError(browser_.get(), browser_->GetMainFrame(), static_cast<cef_errorcode_t>(code),
                       FromQString(text), FromQString(info.url().toString()));
}

void LoadReporter::ReportLoadingState(CefRefPtr<CefLoadHandler> handler, bool is_loading) {
  // Read afresh for each report, as a navigation can change both directions between a load's start
  // and its end.
  QWebEngineHistory* history = page_->history();
  handler->OnLoadingStateChange(browser_.get(), is_loading, history->canGoBack(),
                                history->canGoForward());
}

}  // namespace korvo::cef
