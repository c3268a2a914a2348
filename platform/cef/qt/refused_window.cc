#include "qt/refused_window.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>

#include "qt/thread_check.h"

namespace korvo::cef {
namespace {

// Reading the length loads the area, a call the document waits for, so the
// engine has bound it before the answer comes back. A document whose origin
// has no local storage throws, and can open none later either.
constexpr char kOpenStorage[] = "try { localStorage.length; } catch (e) {} true";

}  // namespace

void RefusedWindow::Take(QWebEngineNewWindowRequest& request, QWebEnginePage* owner) {
  REQUIRE_UI_THREAD();
  auto* window = new RefusedWindow(owner);
  request.openIn(window);
  // An invalid answer comes only as the window is deleted with its owner.
  window->runJavaScript(QLatin1String(kOpenStorage), QWebEngineScript::ApplicationWorld,
                        [window](const QVariant& answer) {
                          if (answer.isValid()) window->deleteLater();
                        });
}

RefusedWindow::RefusedWindow(QWebEnginePage* owner) : QWebEnginePage(owner->profile(), owner) {
  // Owned by the same page, not by this window, which may go first.
  connect(this, &QWebEnginePage::newWindowRequested, owner,
          [owner](QWebEngineNewWindowRequest& request) { Take(request, owner); });
}

bool RefusedWindow::acceptNavigationRequest(const QUrl&, NavigationType, bool) {
  REQUIRE_UI_THREAD();
  return false;
}

// Nobody reads a refused window's console.
void RefusedWindow::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                             const QString&) {
  REQUIRE_UI_THREAD();
}

}  // namespace korvo::cef
