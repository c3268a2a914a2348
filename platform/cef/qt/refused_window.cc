#include "qt/refused_window.h"

#include <QWebEngineNewWindowRequest>

#include "qt/thread_check.h"

namespace korvo::cef {

void RefusedWindow::Keep(QWebEngineNewWindowRequest& request, QWebEnginePage* opener) {
  REQUIRE_UI_THREAD();
  request.openIn(new RefusedWindow(opener));
}

RefusedWindow::RefusedWindow(QWebEnginePage* opener) : QWebEnginePage(opener->profile(), opener) {
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) { Keep(request, this); });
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
