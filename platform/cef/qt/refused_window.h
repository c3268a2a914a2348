// A new window that the runtime refused: Qt WebEngine's answer to a request
// that opens nothing.
//
// Chromium makes a page's new window, and may already run the page's script
// in it (w.document.write), before it asks Qt whether to show it. Dropping
// the window then takes the engine's side of it away under that script; the
// first localStorage area the script opens for its origin is then refused by
// the engine, and the renderer shares that dead area with every page of the
// origin: none of their writes reaches the disk for the rest of the run.
//
// So the window is taken, without a view, and goes only once its document
// holds its origin's area: the window asks for it while the engine still
// knows the window, waits for the answer, and then closes. Every document of
// the window reuses that area from then on (the renderer keeps one per
// origin while a document holds it), so none can ask through a window the
// engine has forgotten. Until it goes it loads nothing (and, without a view,
// shows no dialog), and the windows it asks for are refused the same way.
#pragma once

#include <QWebEnginePage>

class QWebEngineNewWindowRequest;

namespace korvo::cef {

// Owned by a browser's page until it deletes itself; used on the main thread
// only.
class RefusedWindow : public QWebEnginePage {
 public:
  // Takes the request's window into a refused window owned by the page, which
  // deletes itself once safe.
  static void Take(QWebEngineNewWindowRequest& request, QWebEnginePage* owner);

 protected:
  // QWebEnginePage methods:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  explicit RefusedWindow(QWebEnginePage* owner);
};

}  // namespace korvo::cef
