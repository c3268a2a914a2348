#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineView>

#include "engine_support.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Looks at child widgets as well as windows: a view added inside an existing window would leave
// the top-level count unchanged.
int CountViews() {
  int views = 0;
  for (QWidget* widget : QApplication::allWidgets())
    views += qobject_cast<QWebEngineView*>(widget) != nullptr;
  return views;
}

// window.open reaches OnBeforePopup as a new tab (4) without a user gesture,
// and no window or view opens even though the client let it: the page gets
// null, as from a popup CEF cancelled.
TEST(PopupTest, WindowOpenIsOfferedAndDropped) {
  ASSERT_NE(StartEngine(), nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html", "<p>page</p>"});
  server.Serve("/popup", {200, "text/html", "<p>popup</p>"});
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(parent, client, server.Url("/page").toString().toStdString());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));
  const int windows = QApplication::topLevelWidgets().size();
  const int views = CountViews();

  EXPECT_EQ(Evaluate(browser, "String(window.open('" + server.Url("/popup").toString() + "'))")
                .toString(),
            "null");
  ASSERT_TRUE(WaitUntil([&] { return !client->popups.empty(); }));
  EXPECT_EQ(client->popups[0].url, server.Url("/popup").toString().toStdString());
  EXPECT_EQ(client->popups[0].disposition, WOD_NEW_FOREGROUND_TAB);
  EXPECT_FALSE(client->popups[0].user_gesture);

  // The opener's next load ends after a popup would have asked for its page.
  server.Serve("/next", {200, "text/html", "<p>next</p>"});
  browser->GetMainFrame()->LoadURL(server.Url("/next").toString().toStdString());
  ASSERT_TRUE(WaitUntil([&] { return client->load_ends.size() == 2; }));
  EXPECT_EQ(server.RequestCount("/next"), 1);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
  EXPECT_EQ(CountViews(), views);
  EXPECT_EQ(server.RequestCount("/popup"), 0);
  EXPECT_EQ(client->popups.size(), 1u);
}

}  // namespace
}  // namespace korvo::test
