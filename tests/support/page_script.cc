/*
 * Turns the engine's asynchronous script callback into a plain return value, by running the event
 * loop until the callback fills a shared slot.
 */
#include "support/page_script.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <optional>

#include "support/wait_until.h"

namespace korvo::test {

QVariant Evaluate(QWebEngineView* view, const QString& script) {
  if (!view || !view->page()) return {};
  // Shared with the callback, which may come after a timed-out wait.
  auto result = std::make_shared<std::optional<QVariant>>();
  view->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
  WaitUntil([&] { return result->has_value(); });
  return result->value_or(QVariant());
}

bool WaitForScript(QWebEngineView* view, const QString& condition) {
  // Runs the script afresh at each check; an invalid result converts to false and means another
  // try.
  return WaitUntil([&] { return Evaluate(view, condition).toBool(); });
}

}  // namespace korvo::test
