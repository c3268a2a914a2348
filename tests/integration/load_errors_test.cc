// Failed loads in the main browser and in the popup on the real engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineView>

#include "client/main_client_handler.h"
#include "support/in_process_shell.h"
#include "support/loopback_http_server.h"
#include "support/reserved_port.h"
#include "support/wait_until.h"

using namespace korvo::test;

namespace {

class LoadErrorsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartShellInProcess()); }
  HWND main_browser() { return g_mainClientHandler->GetBrowserWindow(); }
  QVariant Main(const QString& script) { return Evaluate(main_browser(), script); }

  QString RefusedUrl() const {
    return QString("http://127.0.0.1:%1/missing").arg(ReservePort());
  }
};

QString ErrorPageText(const QString& url) {
  return "Failed to load URL " + url + " with error net::ERR_CONNECTION_REFUSED (-102).";
}

}  // namespace

// A refused connection in the main browser shows the error page at the failed
// address.
TEST_F(LoadErrorsTest, RefusedConnectionShowsTheErrorPage) {
  const QString url = RefusedUrl();
  g_mainClientHandler->GetMainBrowser()->GetMainFrame()->LoadURL(url.toStdString());
  EXPECT_TRUE(WaitUntil([&] {
    return Main("document.body && document.body.innerText").toString() == ErrorPageText(url);
  })) << Main("document.body && document.body.innerText").toString().toStdString();
  EXPECT_EQ(Main("location.href").toString(), url);
}

// The same failure in the popup shows the same page there.
TEST_F(LoadErrorsTest, RefusedConnectionInThePopupShowsThePageThere) {
  const QString url = RefusedUrl();
  Main(QString("cef.korvo.PopWindow(500, 400, '%1', 'Failing'); 1").arg(url));
  QWebEngineView* view = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (view = ViewIn(VisibleWindowTitled("Failing"))); }));
  EXPECT_TRUE(WaitUntil([&] {
    return Evaluate(view, "document.body && document.body.innerText").toString() ==
           ErrorPageText(url);
  }));
}

// A load replaced by a new navigation before it finished shows no error page.
TEST_F(LoadErrorsTest, AbortedLoadShowsNoPage) {
  LoopbackHttpServer server;
  HttpReply slow(200, "text/html", QByteArray(64 * 1024, ' ') + "<p>slow</p>");
  slow.pieces = 20;
  slow.piece_interval_ms = 200;
  server.Serve("/slow", slow);
  server.Serve("/fast", HttpReply(200, "text/html", "<p>fast</p>"));
  CefRefPtr<CefFrame> frame = g_mainClientHandler->GetMainBrowser()->GetMainFrame();
  frame->LoadURL(server.Url("/slow").toString().toStdString());
  // The slow page is shown and still loading when the next navigation starts.
  ASSERT_TRUE(WaitForScript(main_browser(), "location.pathname === '/slow'"));
  frame->LoadURL(server.Url("/fast").toString().toStdString());
  ASSERT_TRUE(WaitForScript(main_browser(), "document.body && document.body.innerText === 'fast'"))
      << Main("location.href + ' ' + (document.body && document.body.innerText)")
             .toString()
             .toStdString();
  // An error page for the aborted load would be loading until it showed.
  QWebEngineView* view = ViewOf(main_browser());
  ASSERT_TRUE(WaitUntil([&] { return !view->page()->isLoading(); }));
  EXPECT_EQ(Main("document.body.innerText").toString(), "fast");
}
