/*
 * Checks which load, title, address and console events a client gets for pages that load, fail,
 * turn into downloads or are replaced by script or native calls. Each test registers its replies
 * on a loopback server, or picks a port for a refused connection, then opens a browser whose
 * RecordingClient stores the events. Because events arrive while the test waits, it first waits
 * for the record it needs and then compares the rest. Replies and client hooks must be in place
 * before OpenBrowser, which already starts the load.
 */
#include <gtest/gtest.h>

#include "engine_support.h"
#include "support/loopback_http_server.h"
#include "support/reserved_port.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// GoogleTest builds a new fixture for each test, so the records start empty and the counts below
// cover one test only, while the engine itself is shared.
class LoadEventsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test opens a browser without
  // an engine.
  void SetUp() override { ASSERT_NE(StartEngine(), nullptr); }

  ParentWindow parent_;
  LoopbackHttpServer server_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
};

// A page that loads gives OnLoadStart, OnLoadEnd with 200, its address and
// title, and a document.
TEST_F(LoadEventsTest, SuccessfulLoadEndsWithStatus) {
  server_.Serve("/page", {200, "text/html", "<title>Hello</title><p>hi</p>"});
  const std::string url = server_.Url("/page").toString().toStdString();
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent_, client_, url);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client_->load_ends.empty(); }));
  // Comparing the whole vector also proves that the load ended exactly once.
  EXPECT_EQ(client_->load_ends, std::vector<int>({200}));
  EXPECT_EQ(client_->load_starts, 1);
  EXPECT_TRUE(client_->load_errors.empty());
  EXPECT_TRUE(browser->HasDocument());
  // The title is waited for separately, since the end of the load does not promise that it has
  // been reported.
  ASSERT_TRUE(
      WaitUntil([&] { return !client_->titles.empty() && client_->titles.back() == "Hello"; }));
  EXPECT_EQ(client_->addresses.back(), url);
}

// An HTTP error status is the end of a load, not a load error.
TEST_F(LoadEventsTest, HttpErrorStatusIsALoadEnd) {
  server_.Serve("/missing", {404, "text/html", "<p>gone</p>"});
  ASSERT_TRUE(OpenBrowser(parent_, client_, server_.Url("/missing").toString().toStdString()));
  // Waiting for either outcome lets a wrongly reported load error fail the checks below at once
  // instead of running out the wait.
  ASSERT_TRUE(
      WaitUntil([&] { return !client_->load_ends.empty() || !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_ends, std::vector<int>({404}));
  EXPECT_TRUE(client_->load_errors.empty());
}

// A refused connection is a load error with Chromium's code, text and the
// failed address; no document is there.
TEST_F(LoadEventsTest, RefusedConnectionIsLoadError) {
  // The port comes from ReservePort and no server is started on it here, so the connection is
  // refused.
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ReservePort()) + "/nothing";
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent_, client_, url);
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_errors[0].code, ERR_CONNECTION_REFUSED);
  EXPECT_EQ(client_->load_errors[0].text, "net::ERR_CONNECTION_REFUSED");
  EXPECT_EQ(client_->load_errors[0].url, url);
  EXPECT_TRUE(client_->load_ends.empty());
  EXPECT_FALSE(browser->HasDocument());
}

// A navigation that turns into a download is aborted: -3.
TEST_F(LoadEventsTest, AbortedLoadIsErrorMinusThree) {
  HttpReply attachment{200, "application/octet-stream", "data"};
  // The attachment disposition makes the engine treat the reply as a download rather than a page
  // to show.
  attachment.headers.append(
      qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=a.bin")));
  server_.Serve("/file.bin", attachment);
  ASSERT_TRUE(OpenBrowser(parent_, client_, server_.Url("/file.bin").toString().toStdString()));
  ASSERT_TRUE(WaitUntil([&] { return !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_errors[0].code, ERR_ABORTED);
  EXPECT_EQ(client_->load_errors[0].text, "net::ERR_ABORTED");
}

// LoadString from inside OnLoadError shows the HTML at the failed address.
TEST_F(LoadEventsTest, LoadStringShowsHtmlAtFailedAddress) {
  // The hook writes the error code into the page, so a refused connection gives a paragraph with
  // the text -102, which the script below reads back.
  client_->on_load_error = [](CefRefPtr<CefFrame> frame, const LoadErrorRecord& error) {
    frame->LoadString("<title>failed</title><p id='e'>" + std::to_string(error.code) + "</p>",
                      error.url);
  };
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ReservePort()) + "/down";
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent_, client_, url);
  ASSERT_TRUE(browser);
  // The refused load itself adds no load end, so the first one belongs to the HTML given to
  // LoadString.
  ASSERT_TRUE(WaitUntil([&] { return !client_->load_ends.empty(); }));
  EXPECT_EQ(Evaluate(browser, "document.getElementById('e').textContent").toString(), "-102");
  EXPECT_EQ(Evaluate(browser, "document.title").toString(), "failed");
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), url);
}

// LoadURL and ExecuteJavaScript act on the main frame's page.
TEST_F(LoadEventsTest, FrameLoadsAndRunsScript) {
  server_.Serve("/one", {200, "text/html", "<title>one</title>"});
  server_.Serve("/two", {200, "text/html", "<title>two</title>"});
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(parent_, client_, server_.Url("/one").toString().toStdString());
  ASSERT_TRUE(browser);
  // The first load must have ended before LoadURL, so that the count of 2 below stands for the
  // second page.
  ASSERT_TRUE(WaitUntil([&] { return client_->load_ends.size() == 1; }));
  browser->GetMainFrame()->LoadURL(server_.Url("/two").toString().toStdString());
  ASSERT_TRUE(WaitUntil([&] { return client_->load_ends.size() == 2; }));
  EXPECT_EQ(server_.RequestCount("/two"), 1);
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'from native'", "", 0);
  // The script's effect is seen only through the title change it causes, so the test waits for
  // that title.
  EXPECT_TRUE(WaitUntil([&] { return client_->titles.back() == "from native"; }));
}

// Console messages of the page reach OnConsoleMessage with their line.
TEST_F(LoadEventsTest, ConsoleMessagesReachTheClient) {
  server_.Serve("/log", {200, "text/html", "<script>\nconsole.log('hello ' + 42);\n</script>"});
  ASSERT_TRUE(OpenBrowser(parent_, client_, server_.Url("/log").toString().toStdString()));
  ASSERT_TRUE(WaitUntil([&] { return !client_->console_messages.empty(); }));
  EXPECT_EQ(client_->console_messages[0], "hello 42@2");
}

// The profile's locale reaches pages: navigator.language is zh-CN.
TEST_F(LoadEventsTest, PagesSeeTheLocale) {
  server_.Serve("/page", {200, "text/html", "<p>x</p>"});
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(parent_, client_, server_.Url("/page").toString().toStdString());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client_->load_ends.empty(); }));
  // StartEngine sets the locale as zh-cn in lower case, while the page sees the region in
  // capitals.
  EXPECT_EQ(Evaluate(browser, "navigator.language").toString(), "zh-CN");
}

}  // namespace
}  // namespace korvo::test
