#include "cef/qt/page.h"

#include "cef/qt/thread_check.h"

namespace korvo::cef {

Page::Page(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

void Page::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                    int line, const QString& source) {
  REQUIRE_UI_THREAD();
  if (console_handler_ && console_handler_(message, source, line)) return;
  QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
}

}  // namespace korvo::cef
