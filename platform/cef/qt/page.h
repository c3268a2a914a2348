// A browser's page: engine policy that Qt exposes only as virtual functions.
#pragma once

#include <QWebEnginePage>
#include <functional>

namespace korvo::cef {

// Owned by its view.
class Page : public QWebEnginePage {
 public:
  // Returns whether the message was handled; false lets Qt log it.
  using ConsoleHandler =
      std::function<bool(const QString& message, const QString& source, int line)>;

  Page(QWebEngineProfile* profile, QObject* parent);

  void SetConsoleHandler(ConsoleHandler handler) { console_handler_ = std::move(handler); }

 protected:
  // QWebEnginePage methods:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  ConsoleHandler console_handler_;
};

}  // namespace korvo::cef
