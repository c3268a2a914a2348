/*
 * Checks that command-line switches take effect in the running engine by what a browser then
 * exposes or allows, not by reading the switches back. Both tests share the engine from
 * StartEngine, which puts the debugging port on the command line, while TestApp appends the
 * web-security switch in its command-line hook. One test then asks the DevTools endpoint for its
 * targets; the other runs a fetch in a local page and reads the outcome from the title.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "engine_support.h"
#include "support/loopback_http_server.h"
#include "support/test_files.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Fetches the address and returns the reply body, empty on failure.
QByteArray Get(const QUrl& url) {
  QNetworkAccessManager network;
  QNetworkReply* reply = network.get(QNetworkRequest(url));
  // The reply is asynchronous: until it has finished, error() still says NoError and readAll()
  // gives only the bytes that have arrived so far.
  WaitUntil([reply] { return reply->isFinished(); });
  const QByteArray body =
      reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
  reply->deleteLater();
  return body;
}

// --remote-debugging-port on the process's command line reaches Chromium:
// its DevTools list names the open page.
TEST(ChromiumSwitchesTest, RemoteDebuggingPortReachesChromium) {
  ASSERT_NE(StartEngine(), nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  server.Serve("/debugged", {200, "text/html", "<title>debugged</title>"});
  CefRefPtr<RecordingClient> client = new RecordingClient();
  ASSERT_TRUE(OpenBrowser(parent, client, server.Url("/debugged").toString().toStdString()));
  // DevTools lists a target under the address it shows, so the load has to end before the list is
  // fetched.
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));

  const QJsonDocument list = QJsonDocument::fromJson(
      Get(QUrl(QStringLiteral("http://127.0.0.1:%1/json").arg(DevToolsPort()))));
  // A failed Get gives an empty array, which parses to a null document, so a DevTools port that
  // does not answer stops the test here.
  ASSERT_TRUE(list.isArray());
  QStringList urls;
  for (const QJsonValue& target : list.array()) urls.append(target.toObject()["url"].toString());
  EXPECT_TRUE(urls.contains(server.Url("/debugged").toString())) << urls.join(' ').toStdString();
}

// A switch the application object appends reaches Chromium too:
// --disable-web-security lets a file page read a loopback reply without CORS.
TEST(ChromiumSwitchesTest, AppendedSwitchReachesChromium) {
  ASSERT_NE(StartEngine(), nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  server.Serve("/data", {200, "text/plain", "secret"});
  QTemporaryDir folder;
  const QString page = WriteFile(folder.path(), "index.html", "<p>local</p>");
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent, client, page.toStdString());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));
  // The script gives no result back to this call, so both outcomes of the fetch go into the title,
  // which the client records.
  browser->GetMainFrame()->ExecuteJavaScript(
      "fetch('" + server.Url("/data").toString().toStdString() +
          "').then(r => r.text()).then(t => { document.title = 'read:' + t; },"
          " e => { document.title = 'blocked'; });",
      "", 0);
  // Waiting for either title lets a blocked fetch fail at the comparison below, with its title
  // shown, instead of running out the wait.
  ASSERT_TRUE(WaitUntil([&] {
    return !client->titles.empty() &&
           (client->titles.back() == "read:secret" || client->titles.back() == "blocked");
  }));
  EXPECT_EQ(client->titles.back(), "read:secret");
}

}  // namespace
}  // namespace korvo::test
