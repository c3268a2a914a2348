// A browser's page: listens to every engine signal of the page in one place
// and reports it to its browser's client.
#pragma once

#include <QWebEnginePage>
#include <optional>

#include "cef/cef_base.h"
#include "cef/cef_load_handler.h"
#include "qt/page_dialogs.h"
#include "qt/page_printing.h"

class QShortcut;
class QWebEngineFileSystemAccessRequest;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineQuotaRequest;
class QWebEngineRegisterProtocolHandlerRequest;
class QWebEngineView;

namespace korvo::cef {

class Browser;
class Engine;

// Owned by its view; holds its browser for as long as it lives. Used on the
// main thread only.
class Page : public QWebEnginePage {
 public:
  // Connects every signal and the script bridge before the view starts the
  // page's engine side.
  Page(Engine* engine, CefRefPtr<Browser> browser, QWebEngineView* view);
  ~Page() override;

  Browser* browser() const { return browser_.get(); }
  // Whether a main-frame load is under way.
  bool loading() const { return loading_; }
  // Whether a main-frame load has committed.
  bool has_document() const { return has_document_; }
  // Shows the shell's own page (an error page) at the address. Started from
  // a load callback, it waits for the loop.
  void ShowContent(const QString& html, const QUrl& base_url);

  // A load the shell asks for (not the page): the page's dialogs are shown
  // again if they were refused.
  void LoadFromShell(const QUrl& url);
  // The browser closes: the page's open dialogs (print dialog included) are
  // answered as cancelled, and later ones at once.
  void CloseDialogs();

 protected:
  // QWebEnginePage methods:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;
  // The page's dialogs, shown by dialogs_.
  void javaScriptAlert(const QUrl& origin, const QString& text) override;
  bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
  bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& default_value,
                        QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& old_files,
                          const QStringList& accepted_mime_types) override;

 private:
  // Loads: OnLoadStart, OnLoadEnd, OnLoadError, OnLoadingStateChange.
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);
  // Whether the load is the shell's own page cut short, which is then shown
  // again instead of being reported.
  bool ContentCutShort(const QWebEngineLoadingInfo& info);
  void ReportLoad(const QWebEngineLoadingInfo& info);
  void ReportLoadEnd(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info);
  void ReportLoadError(CefRefPtr<CefLoadHandler> handler, const QWebEngineLoadingInfo& info);
  void ReportLoadingState(CefRefPtr<CefLoadHandler> handler, bool is_loading);

  // Display: address, title, icon, hovered link, full screen.
  void OnUrlChanged(const QUrl& url);
  void OnTitleChanged(const QString& title);
  void OnIconUrlChanged(const QUrl& url);
  void OnLinkHovered(const QString& url);
  void OnFullScreenRequested(QWebEngineFullScreenRequest request);

  // New-window requests are offered to OnBeforePopup and refused whatever
  // the answer: this runtime opens no popup browsers.
  void OnNewWindowRequested(QWebEngineNewWindowRequest& request);

  // Requests for what the shell does not give a page (location, camera,
  // microphone, screen, notifications, pointer lock, storage quota, protocol
  // handlers, file access) are refused at once: the page's error path runs,
  // and nothing waits for an answer that never comes.
  void OnFeaturePermissionRequested(const QUrl& origin, Feature feature);
  void OnQuotaRequested(QWebEngineQuotaRequest request);
  void OnRegisterProtocolHandlerRequested(QWebEngineRegisterProtocolHandlerRequest request);
  void OnFileSystemAccessRequested(QWebEngineFileSystemAccessRequest request);

  // Render processes, announced to the engine. Qt 6.4 may set the page's
  // render process without signalling it, so each load also looks at it.
  void OnRenderProcessPidChanged(qint64 pid);

  Engine* const engine_;               // outlives every page
  const CefRefPtr<Browser> browser_;   // released with the page
  QShortcut* const exit_full_screen_;  // child of the view; enabled while in full screen
  PageDialogs dialogs_;
  PagePrinting printing_;  // answers the page's print requests
  bool loading_ = false;
  bool has_document_ = false;
  // The shell's own page being shown: a failed navigation's own commit can
  // cut its load short (failed, with no error of its own), and it is shown
  // again, a bounded number of times.
  struct Content {
    QString html;
    QUrl base_url;
    int attempts_left;
  };
  std::optional<Content> content_;
  int load_signal_depth_ = 0;
};

}  // namespace korvo::cef
