#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "cef/cef_app.h"
#include "engine_support.h"

namespace korvo::test {
namespace {

// CefQuitMessageLoop ends CefRunMessageLoop even from inside a nested loop
// (a modal dialog's, say); a broken quit hangs here until the test times out.
TEST(MessageLoopTest, QuitEndsTheRunningLoopFromNestedLoops) {
  ASSERT_NE(StartEngine(), nullptr);
  bool nested_ran = false;
  QObject* context = QCoreApplication::instance();
  QTimer::singleShot(0, context, [&nested_ran, context] {
    QEventLoop nested;
    QTimer::singleShot(0, context, [&nested_ran] {
      nested_ran = true;
      CefQuitMessageLoop();
    });
    nested.exec();
  });
  CefRunMessageLoop();
  EXPECT_TRUE(nested_ran);
}

}  // namespace
}  // namespace korvo::test
