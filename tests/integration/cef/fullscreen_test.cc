#include <gtest/gtest.h>

#include "engine_support.h"
#include "support/devtools_client.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Runs the script in the page as if the user had acted (full screen needs a
// user gesture; offscreen views get no input).
void RunWithUserGesture(const QString& page_url, const QString& script) {
  const QJsonObject result =
      DevToolsCommand(DevToolsPort(), page_url, "Runtime.evaluate",
                      {{"expression", script}, {"userGesture", true}, {"awaitPromise", false}});
  EXPECT_FALSE(result.isEmpty()) << "DevTools gave no reply";
}

// A page's full-screen request is accepted and reported on, then off.
TEST(FullscreenTest, RequestsAreAcceptedAndReported) {
  ASSERT_NE(StartEngine(), nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  server.Serve("/video", {200, "text/html", "<title>video</title><p>video</p>"});
  const QString url = server.Url("/video").toString();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent, client, url.toStdString());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));

  RunWithUserGesture(url, "document.documentElement.requestFullscreen(); 1");
  ASSERT_TRUE(WaitUntil([&] { return client->fullscreen_changes.size() == 1; }));
  EXPECT_TRUE(client->fullscreen_changes[0]);
  // Accepted: the page is in full screen.
  EXPECT_TRUE(
      WaitUntil([&] { return Evaluate(browser, "document.fullscreenElement !== null").toBool(); }));

  RunWithUserGesture(url, "document.exitFullscreen(); 1");
  ASSERT_TRUE(WaitUntil([&] { return client->fullscreen_changes.size() == 2; }));
  EXPECT_FALSE(client->fullscreen_changes[1]);
}

}  // namespace
}  // namespace korvo::test
