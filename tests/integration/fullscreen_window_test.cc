// Full-screen requests on the real engine: the popup turns into a maximised
// window without caption and back; the main window does not change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineView>
#include <QWidget>

#include "client/main_client_handler.h"
#include "support/in_process_shell.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

using namespace korvo::test;

namespace {

class FullscreenWindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartShellInProcess()); }
  HWND main_browser() { return g_mainClientHandler->GetBrowserWindow(); }
};

bool HasCaption(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint);
}

}  // namespace

// Entering full screen removes the popup's caption and maximises it; leaving
// gives both back at the earlier size.
TEST_F(FullscreenWindowTest, PopupTogglesCaptionAndMaximised) {
  LoopbackHttpServer server;
  server.Serve("/video", HttpReply(200, "text/html", "<html><body>video</body></html>"));
  const QString url = server.Url("/video").toString();
  Evaluate(main_browser(), QString("cef.korvo.PopWindow(640, 480, '%1', 'Video'); 1").arg(url));
  QWidget* popup = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    popup = VisibleWindowTitled("Video");
    QWebEngineView* view = ViewIn(popup);
    return view && view->url() == QUrl(url) && !view->page()->isLoading();
  }));
  ASSERT_TRUE(HasCaption(popup));
  const QSize normal_size = popup->frameGeometry().size();

  RunWithUserGesture(url, "document.documentElement.requestFullscreen(); 1");
  EXPECT_TRUE(WaitUntil([&] { return !HasCaption(popup) && popup->isMaximized(); }));
  QWebEngineView* view = ViewIn(popup);
  EXPECT_TRUE(WaitUntil([&] { return view->size() == popup->size(); }));

  RunWithUserGesture(url, "document.exitFullscreen(); 1");
  EXPECT_TRUE(WaitUntil([&] { return HasCaption(popup) && !popup->isMaximized(); }));
  EXPECT_TRUE(WaitUntil([&] { return popup->frameGeometry().size() == normal_size; }));
}

// A full-screen request in the main browser leaves the main window as it is.
TEST_F(FullscreenWindowTest, MainBrowserRequestChangesNothing) {
  QWidget* main_window = korvo::win::WidgetFromHandle(GetParent(main_browser()));
  const QRect geometry = main_window->geometry();
  const QString url = Evaluate(main_browser(), "location.href").toString();
  RunWithUserGesture(url, "document.documentElement.requestFullscreen(); 1");
  // The page is in full screen once the engine has accepted the request, and
  // the engine tells the window in the same call.
  ASSERT_TRUE(WaitForScript(main_browser(), "document.fullscreenElement !== null"));
  EXPECT_EQ(main_window->geometry(), geometry);
  EXPECT_FALSE(HasCaption(main_window));
  EXPECT_FALSE(main_window->isMaximized());
}
