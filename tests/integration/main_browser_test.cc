// The system in process on the real engine: the main window and the main
// browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>
#include <QWidget>

#include "client/main_client_handler.h"
#include "shell/instance_marker.h"
#include "support/in_process_shell.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

using namespace korvo::test;

namespace {

class MainBrowserTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartShellInProcess()); }
  HWND browser_window() { return g_mainClientHandler->GetBrowserWindow(); }
  HWND main_window() { return GetParent(browser_window()); }
};

}  // namespace

// The main browser is a child view of the main window covering its client
// area, and the window carries the marker.
TEST_F(MainBrowserTest, BrowserFillsTheMainWindow) {
  QWebEngineView* view = ViewOf(browser_window());
  ASSERT_NE(view, nullptr);
  QWidget* window = korvo::win::WidgetFromHandle(main_window());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(view->parentWidget(), window);
  EXPECT_EQ(view->geometry(), QRect(QPoint(0, 0), window->size()));
  EXPECT_EQ(GetPropW(main_window(), kMarkerName), MarkerValueHandle());
  EXPECT_EQ(window->windowTitle(), "Merovan");
}

// Every size change of the main window is passed on to the browser.
TEST_F(MainBrowserTest, BrowserFollowsTheWindowSize) {
  SetWindowPos(main_window(), HWND_NOTOPMOST, 0, 0, 640, 480, SWP_NOMOVE);
  QWebEngineView* view = ViewOf(browser_window());
  EXPECT_TRUE(WaitUntil([&] { return view->geometry() == QRect(0, 0, 640, 480); }))
      << view->geometry().width() << "x" << view->geometry().height();
}

// window.open from the start page opens nothing and leaves the page in place.
TEST_F(MainBrowserTest, WindowOpenIsRefused) {
  const int windows_before = QApplication::topLevelWidgets().size();
  testing::internal::CaptureStdout();
  Evaluate(browser_window(),
           "window.open('https://example.com/'); cef.korvo.PopWindow(300, 200,"
           " 'about:blank', 'After'); 1");
  // The popup asked for next has opened: the window.open before it was dealt with.
  ASSERT_TRUE(WaitUntil([] { return VisibleWindowTitled("After") != nullptr; }));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("str   =   OnBeforePopup START\n "),
            std::string::npos);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before + 1);
  EXPECT_EQ(Evaluate(browser_window(), "location.href").toString(), "korvo://app/");
}

// Closing the main browser through its window quits the message loop; the
// handler keeps the closed browser's window handle.
TEST_F(MainBrowserTest, ClosingTheMainBrowserQuitsTheLoop) {
  HWND window = browser_window();
  QEventLoop loop;
  PostMessageW(window, WM_CLOSE, 0, 0);
  QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
  EXPECT_EQ(loop.exec(), 0);
  EXPECT_EQ(g_mainClientHandler->GetBrowserWindow(), window);
  // The view goes right after the close.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }));
}
