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

void RefusedWindow::Take(QWebEngineNewWindowRequest& request, QWebEnginePage* opener) {
  REQUIRE_UI_THREAD();
  auto* window = new RefusedWindow(opener);
  request.openIn(window);
  // An invalid answer comes only as the window is deleted with its opener.
  window->runJavaScript(QLatin1String(kOpenStorage), QWebEngineScript::ApplicationWorld,
                        [window](const QVariant& answer) {
                          if (answer.isValid()) window->deleteLater();
                        });
}

RefusedWindow::RefusedWindow(QWebEnginePage* opener) : QWebEnginePage(opener->profile(), opener) {
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) { Take(request, this); });
}

bool RefusedWindow::acceptNavigationRequest(const QUrl&, NavigationType, bool) { return false; }

void RefusedWindow::javaScriptAlert(const QUrl&, const QString&) {}

bool RefusedWindow::javaScriptConfirm(const QUrl&, const QString&) { return false; }

bool RefusedWindow::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
  return false;
}

QStringList RefusedWindow::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
  return {};
}

// Nobody reads a refused window's console.
void RefusedWindow::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                             const QString&) {}

}  // namespace korvo::cef
