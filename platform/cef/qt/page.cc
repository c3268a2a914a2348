/*
 * Passes what one web page does on to the handlers of its browser's client, and carries out what
 * the shell asks of the page. The constructor connects the engine's signals to private methods;
 * the reporting ones fetch a handler from browser_ and report nothing if there is none. Loads take
 * the longest path: OnLoadingChanged counts its depth around ReportLoad, which updates the flags,
 * lets ContentCutShort hold back and retry a broken load of the shell's own page, then calls the
 * load handler. ShowContent reads that depth to know whether it must wait. Dialogs and printing go
 * to dialogs_ and printing_.
 */
#include "qt/page.h"

#include <QShortcut>
#include <QTimer>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>
#include <vector>

#include "qt/browser.h"
#include "qt/engine.h"
#include "qt/qt_string.h"
#include "qt/script_bridge.h"
#include "qt/storage_binding.h"
#include "qt/thread_check.h"

namespace korvo::cef {
namespace {

// How often the shell's own page is shown again when its load is cut short.
constexpr int kContentAttempts = 3;

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// Qt adds a destination. The return after the switch takes values outside the enumerators.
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
  return WOD_UNKNOWN;
}

// The server sent a page: a success, or an HTTP error status.
bool IsDocument(const QWebEngineLoadingInfo& info) {
  // A 404 counts, since the server answered with it; a failed name lookup has another error domain
  // and does not count, nor does a stopped load.
  return info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
         (info.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
          info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
}

}  // namespace

Page::Page(Engine* engine, CefRefPtr<Browser> browser, QWebEngineView* view)
    : QWebEnginePage(engine->profile(), view),
      engine_(engine),
      browser_(browser),
      exit_full_screen_(new QShortcut(QKeySequence(Qt::Key_Escape), view)),
      dialogs_(view),
      printing_(view) {
  AttachScriptBridge(this);
  OpenStorageAfterEachLoad(this);
  connect(this, &QWebEnginePage::loadingChanged, this, &Page::OnLoadingChanged);
  connect(this, &QWebEnginePage::urlChanged, this, &Page::OnUrlChanged);
  connect(this, &QWebEnginePage::titleChanged, this, &Page::OnTitleChanged);
  connect(this, &QWebEnginePage::iconUrlChanged, this, &Page::OnIconUrlChanged);
  connect(this, &QWebEnginePage::linkHovered, this, &Page::OnLinkHovered);
  connect(this, &QWebEnginePage::fullScreenRequested, this, &Page::OnFullScreenRequested);
  connect(this, &QWebEnginePage::newWindowRequested, this, &Page::OnNewWindowRequested);
  connect(this, &QWebEnginePage::printRequested, this, [this] { printing_.Print(); });
  connect(this, &QWebEnginePage::featurePermissionRequested, this,
          &Page::OnFeaturePermissionRequested);
  connect(this, &QWebEnginePage::quotaRequested, this, &Page::OnQuotaRequested);
  connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
          &Page::OnRegisterProtocolHandlerRequested);
  connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
          &Page::OnFileSystemAccessRequested);
  connect(this, &QWebEnginePage::renderProcessPidChanged, this, &Page::OnRenderProcessPidChanged);
  // As in Chromium's own windows, Escape ends a page's full screen.
  exit_full_screen_->setContext(Qt::WidgetWithChildrenShortcut);
  // Off until OnFullScreenRequested turns it on: an enabled shortcut would take Escape away from
  // the page's own key handling.
  exit_full_screen_->setEnabled(false);
  // This asks the engine to leave full screen. The engine answers with fullScreenRequested,
  // toggleOn false, and that handler disables the shortcut and tells the client.
  connect(exit_full_screen_, &QShortcut::activated, this,
          [this] { triggerAction(QWebEnginePage::ExitFullScreen); });
}

// Defined here because releasing browser_ needs the complete Browser type, which the header only
// declares.
Page::~Page() = default;

// Replaces any earlier content and its remaining attempts. A deferred call carries its own copies,
// so the page is shown even if another load's signal has cleared content_ by then, though a
// cut-short load is then no longer retried.
void Page::ShowContent(const QString& html, const QUrl& base_url) {
  content_ = Content{html, base_url, kContentAttempts};
  // Starting a navigation from inside the engine's load signal re-enters the
  // navigation that is being reported; wait for the loop.
  if (load_signal_depth_ > 0)
    QTimer::singleShot(0, this, [this, html, base_url] { setHtml(html, base_url); });
  else
    setHtml(html, base_url);
}

// The dialogs are told before the load starts, so that the new page's first alert is not refused
// for what the previous page did. Closed dialogs stay closed.
void Page::LoadFromShell(const QUrl& url) {
  dialogs_.ShellLoadStarted();
  load(url);
}

// Call this once: closing moves the dialogs to kClosed, and a second call would ask for a move
// that kMoves does not list, which ends the program.
void Page::CloseDialogs() {
  dialogs_.Close();
  printing_.Cancel();
}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                    int line, const QString& source) {
  REQUIRE_UI_THREAD();
  CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler();
  // A handler that returns true has dealt with the message, and Qt's own logging is skipped. The
  // level is not passed to the client.
  if (handler &&
      handler->OnConsoleMessage(browser_.get(), FromQString(message), FromQString(source), line))
    return;
  QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

void Page::javaScriptAlert(const QUrl& origin, const QString& text) {
  REQUIRE_UI_THREAD();
  dialogs_.Alert(text);
}

// Blocks in a nested loop until answered. A dialog refused without being shown gives false, the
// same as Cancel.
bool Page::javaScriptConfirm(const QUrl& origin, const QString& text) {
  REQUIRE_UI_THREAD();
  return dialogs_.Confirm(text);
}

// *result is written only when this returns true.
bool Page::javaScriptPrompt(const QUrl& origin, const QString& text, const QString& default_value,
                            QString* result) {
  REQUIRE_UI_THREAD();
  return dialogs_.Prompt(text, default_value, result);
}

QStringList Page::chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                              const QStringList& accepted_mime_types) {
  REQUIRE_UI_THREAD();
  return dialogs_.ChooseFiles(mode, old_files, accepted_mime_types);
}

void Page::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  REQUIRE_UI_THREAD();
  // A counter rather than a flag, because a handler may run a nested loop in which another load
  // signal arrives; the inner return must not make the outer one look finished. A handler must not
  // destroy the page, whose members are used after it returns.
  ++load_signal_depth_;
  ReportLoad(info);
  --load_signal_depth_;
  engine_->AnnounceRenderProcess(renderProcessPid());
}

bool Page::ContentCutShort(const QWebEngineLoadingInfo& info) {
  if (!content_) return false;
  // The engine reports the content's load by its data: address or by the
  // address it is shown at.
  const bool content_load =
      info.url().scheme() == QLatin1String("data") || info.url() == content_->base_url;
  if (!content_load || info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
    // Shown, or another load has begun: nothing to show again.
    if (!content_load || info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
      content_.reset();
    return false;
  }
  // A failure with a real error code is not retried but reported like any other.
  const bool cut_short =
      info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == 0;
  // The count drops only for a cut-short load. From 3 it goes to 2, 1 and 0 with a retry each
  // time; the fourth failure finds 0 and is reported, so the content is started four times at
  // most.
  if (!cut_short || content_->attempts_left-- <= 0) return false;
  // Waits for the loop, as this runs inside the load signal. content_ is looked at again then,
  // because another load may have cleared it in between, and the old page must not replace that
  // one.
  QTimer::singleShot(0, this, [this] {
    if (content_) setHtml(content_->html, content_->base_url);
  });
  return true;
}

void Page::ReportLoad(const QWebEngineLoadingInfo& info) {
  // The flags are set before the early returns, so they stay right without a handler and during a
  // retry, and a handler that asks the page sees the new state.
  loading_ = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
  if (IsDocument(info)) has_document_ = true;
  if (ContentCutShort(info)) return;
  CefRefPtr<CefLoadHandler> handler = browser_->LoadHandler();
  if (!handler) return;
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      // The client hears of loading before OnLoadStart, and of its end only after OnLoadEnd or
      // OnLoadError. A retried load sends neither of the last two, nor the closing state change.
      ReportLoadingState(handler, true);
      handler->OnLoadStart(browser_.get(), browser_->GetMainFrame());
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      ReportLoadEnd(handler, info);
      break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      // An HTTP error status is a page the server sent: the load ended.
      if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        ReportLoadEnd(handler, info);
      else
        ReportLoadError(handler, info);
      break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      ReportLoadError(handler, info);
      break;
  }
  ReportLoadingState(handler, false);
}

void Page::ReportLoadEnd(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info) {
  // For a failed load with an HTTP status the error code is that status, such as 404; a load
  // without one is reported as 200.
  const int status =
      info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 200;
  handler->OnLoadEnd(browser_.get(), browser_->GetMainFrame(), status);
}

void Page::ReportLoadError(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info) {
  int code = info.errorCode();
  QString text = info.errorString();
  // A stopped load carries no code of its own: Chromium calls it aborted.
  if (code == 0) {
    // A failed load can also come without a code, such as the shell's content once its attempts
    // are used up. It becomes ERR_FAILED, so the client is never given 0 as an error.
    const bool stopped = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus;
    code = stopped ? ERR_ABORTED : ERR_FAILED;
    text = stopped ? QStringLiteral("net::ERR_ABORTED") : QStringLiteral("net::ERR_FAILED");
  }
  handler->OnLoadError(browser_.get(), browser_->GetMainFrame(), static_cast<cef_errorcode_t>(code),
                       FromQString(text), FromQString(info.url().toString()));
}

void Page::ReportLoadingState(CefRefPtr<CefLoadHandler> handler, bool is_loading) {
  handler->OnLoadingStateChange(browser_.get(), is_loading, history()->canGoBack(),
                                history()->canGoForward());
}

void Page::OnUrlChanged(const QUrl& url) {
  REQUIRE_UI_THREAD();
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnAddressChange(browser_.get(), browser_->GetMainFrame(), FromQString(url.toString()));
}

void Page::OnTitleChanged(const QString& title) {
  REQUIRE_UI_THREAD();
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnTitleChange(browser_.get(), FromQString(title));
}

void Page::OnIconUrlChanged(const QUrl& url) {
  REQUIRE_UI_THREAD();
  std::vector<CefString> icon_urls;
  // A page without an icon gives an empty list, not a list with an empty address, and the client
  // is still called so that it can drop the previous icon.
  if (!url.isEmpty()) icon_urls.push_back(FromQString(url.toString()));
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnFaviconURLChange(browser_.get(), icon_urls);
}

void Page::OnLinkHovered(const QString& url) {
  REQUIRE_UI_THREAD();
  // Qt sends an empty address when the pointer leaves a link, which clears the client's status
  // text.
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnStatusMessage(browser_.get(), FromQString(url));
}

void Page::OnFullScreenRequested(QWebEngineFullScreenRequest request) {
  REQUIRE_UI_THREAD();
  request.accept();
  // Requests to enter and to leave both come here; toggleOn tells them apart, so the shortcut
  // follows the page's state.
  exit_full_screen_->setEnabled(request.toggleOn());
  if (CefRefPtr<CefDisplayHandler> handler = browser_->DisplayHandler())
    handler->OnFullscreenModeChange(browser_.get(), request.toggleOn());
}

void Page::OnNewWindowRequested(QWebEngineNewWindowRequest& request) {
  REQUIRE_UI_THREAD();
  if (CefRefPtr<CefLifeSpanHandler> handler = browser_->LifeSpanHandler()) {
    // These locals fill OnBeforePopup's parameters; whatever the handler writes into them is
    // dropped on return.
    CefWindowInfo window_info;
    CefRefPtr<CefClient> client = browser_->client();
    CefBrowserSettings settings;
    bool no_javascript_access = false;
    handler->OnBeforePopup(
        browser_.get(), browser_->GetMainFrame(), FromQString(request.requestedUrl().toString()),
        CefString(), Disposition(request.destination()), request.isUserInitiated(),
        CefPopupFeatures(), window_info, client, settings, &no_javascript_access);
  }
  // Whatever the answer, the request is left unanswered, so no window opens.
}

void Page::OnFeaturePermissionRequested(const QUrl& origin, Feature feature) {
  REQUIRE_UI_THREAD();
  // The answer does not depend on the feature, so one added by a later Qt is refused too.
  setFeaturePermission(origin, feature, PermissionDeniedByUser);
}

void Page::OnQuotaRequested(QWebEngineQuotaRequest request) {
  REQUIRE_UI_THREAD();
  request.reject();
}

void Page::OnRegisterProtocolHandlerRequested(QWebEngineRegisterProtocolHandlerRequest request) {
  REQUIRE_UI_THREAD();
  request.reject();
}

void Page::OnFileSystemAccessRequested(QWebEngineFileSystemAccessRequest request) {
  REQUIRE_UI_THREAD();
  request.reject();
}

void Page::OnRenderProcessPidChanged(qint64 pid) {
  REQUIRE_UI_THREAD();
  // OnLoadingChanged announces the process as well, so the engine can be given the same pid
  // repeatedly.
  engine_->AnnounceRenderProcess(pid);
}

}  // namespace korvo::cef
