// Scripts run in a page of the real engine from a test in the same process.
#pragma once

#include <QString>
#include <QVariant>

class QWebEngineView;

namespace korvo::test {

// Runs the script in the view's page and waits for its result; an invalid
// value when there is no view or no result came in time.
QVariant Evaluate(QWebEngineView* view, const QString& script);

// Waits until the script yields true in the view's page.
bool WaitForScript(QWebEngineView* view, const QString& condition);

}  // namespace korvo::test
