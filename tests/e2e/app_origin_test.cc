// The web app served as korvo://app by the built shell under Xvfb with
// openbox: a bundler's layout (root-relative addresses, a history router,
// fetch, workers, WebAssembly), its storage across a restart, its missing
// files, and what hostile addresses and remote pages get from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/loopback_http_server.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// As Vite builds an app: every address root-relative, the entry a module.
constexpr char kStartPage[] = R"(<!doctype html><html><head><meta charset="utf-8">
<script type="module" crossorigin src="/assets/index-4f2a.js"></script>
<link rel="stylesheet" crossorigin href="/assets/index-4f2a.css">
</head><body><div id="app"></div><img id="logo" src="/assets/logo.svg"></body></html>)";

// The app's keys, as a router's links and a page's buttons would act.
constexpr char kEntryModule[] = R"(import { routeOf } from './router-77b0.js';
window.started = routeOf(location);
document.addEventListener('keydown', (event) => {
  if (event.key === 's') history.pushState({}, '', '/settings/display');
  if (event.key === 'r') location.reload();
  if (event.key === 'b') cef.korvo.BackIndex();
  if (event.key === 'g') location.href = '/gone.html';
});
)";

constexpr char kWorker[] = R"(self.onmessage = async () => {
  try {
    const config = await (await fetch('/data/config.json')).json();
    const { instance } = await WebAssembly.instantiateStreaming(fetch('answer.wasm'));
    postMessage(config.name + ' ' + instance.exports.answer());
  } catch (error) {
    postMessage('failed: ' + error);
  }
};
)";

constexpr char kModuleWorker[] = R"('use strict';
import { routeOf } from './router-77b0.js';
self.onmessage = async () => {
  const bytes = new Uint8Array(await (await fetch('/data/bytes.bin')).arrayBuffer());
  postMessage(routeOf(new URL('korvo://app/w')) + ' ' + bytes.join(','));
};
)";

// A module exporting answer(), which returns 42.
const QByteArray kAnswerModule = QByteArray::fromHex(
    "0061736d010000000105016000017f03020100070a0106616e7377657200000a06010400412a0b");

class AppOriginTest : public testing::Test {
 protected:
  AppOriginTest() : folder_(KORVO_EXECUTABLE, kStartPage), pages_(folder_) {}

  void SetUp() override {
    ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start";
    folder_.WriteFile("webapp/assets/index-4f2a.js", kEntryModule);
    folder_.WriteFile("webapp/assets/router-77b0.js",
                      "export function routeOf(place) { return place.pathname; }\n");
    folder_.WriteFile("webapp/assets/index-4f2a.css", "#app { width: 123px; height: 1px; }\n");
    folder_.WriteFile("webapp/assets/logo.svg",
                      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='8'></svg>");
    folder_.WriteFile("webapp/assets/worker-9c1e.js", kWorker);
    folder_.WriteFile("webapp/assets/module-worker-5d3a.js", kModuleWorker);
    folder_.WriteFile("webapp/assets/answer.wasm", kAnswerModule);
    folder_.WriteFile("webapp/data/config.json", R"({"name": "korvo"})");
    folder_.WriteFile("webapp/data/bytes.bin", QByteArray::fromHex("00ff1080"));
  }

  // The start page's value of the script, once the app's module has run.
  QJsonValue InApp(const QString& script) {
    if (!pages_.WaitFor("index.html", "window.started !== undefined")) return QJsonValue();
    return pages_.Evaluate("index.html", script);
  }

  XSession x_;
  ShellFolder folder_;
  ShellPages pages_;
};

// The start page's root-relative module, its imports, style sheet and image
// load from the app's folder, and the app's route at start is "/". A file://
// address the page names still reaches the file, as from a file:// page.
TEST_F(AppOriginTest, RootRelativeAddressesLoadFromTheAppFolder) {
  const QString local_file = folder_.path() + "/home/picture.svg";
  folder_.WriteFile("home/picture.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='8'></svg>");
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(shell.LoadedMainWindow(x_).isEmpty()) << shell.Errors().toStdString();
  EXPECT_EQ(InApp("window.started").toString(), "/");
  EXPECT_EQ(InApp("location.origin").toString(), "korvo://app");
  EXPECT_TRUE(InApp("isSecureContext && typeof crypto.subtle === 'object'").toBool());
  EXPECT_EQ(InApp("getComputedStyle(document.getElementById('app')).width").toString(), "123px");
  EXPECT_TRUE(pages_.WaitFor("index.html", "document.getElementById('logo').naturalWidth === 16"));
  EXPECT_EQ(InApp(QString("new Promise((resolve) => { const image = new Image(); "
                          "image.onload = () => resolve(image.naturalWidth); "
                          "image.onerror = () => resolve(0); image.src = '%1'; })")
                      .arg(QUrl::fromLocalFile(local_file).toString()))
                .toInt(),
            24);
  EXPECT_FALSE(shell.Errors().contains("is not in the web app folder"))
      << shell.Errors().toStdString();
}

// A history router's route survives a reload (the route serves the app's
// index.html), and BackIndex brings the app back to its start.
TEST_F(AppOriginTest, HistoryRoutesReloadAndBackIndexReturnsToTheStart) {
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  const QString window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
  ASSERT_EQ(InApp("window.started").toString(), "/");

  const QUrl route("korvo://app/settings/display");
  x_.PressKeyIn(window, "s");
  ASSERT_TRUE(WaitUntil([&] { return pages_.Evaluate(route, "history.length").isDouble(); }));
  x_.PressKeyIn(window, "r");
  EXPECT_TRUE(WaitUntil(
      [&] { return pages_.Evaluate(route, "window.started").toString() == "/settings/display"; }));
  EXPECT_EQ(
      pages_.Evaluate(route, "getComputedStyle(document.getElementById('app')).width").toString(),
      "123px");

  x_.PressKeyIn(window, "b");
  EXPECT_TRUE(
      WaitUntil([&] { return pages_.Evaluate("index.html", "window.started").toString() == "/"; }));
}

// fetch() of the app's own files works in the page and in classic and module
// workers: JSON, bytes, streamed WebAssembly; a missing file, or a path
// without a file, rejects as a failed request does; other addresses still go
// to the engine's fetch.
TEST_F(AppOriginTest, FetchWorksInPagesAndWorkers) {
  LoopbackHttpServer server;
  server.Serve("/remote.txt", HttpReply(200, "text/plain", "from the network"));
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(shell.LoadedMainWindow(x_).isEmpty()) << shell.Errors().toStdString();
  const QString script = QString(R"((async () => {
  const ask = (worker) => new Promise((resolve) => {
    worker.onmessage = (message) => resolve(message.data);
    worker.onerror = () => resolve('worker error');
    worker.postMessage(0);
  });
  const wasm = await fetch('/assets/answer.wasm');
  const { instance } = await WebAssembly.instantiateStreaming(fetch('/assets/answer.wasm'));
  let missing = 'resolved';
  try { await fetch('/data/gone.json'); } catch (error) { missing = error.name; }
  let route = 'resolved';
  try { await fetch('/api/users'); } catch (error) { route = error.name; }
  return JSON.stringify({
    json: (await (await fetch('/data/config.json')).json()).name,
    bytes: new Uint8Array(await (await fetch('data/bytes.bin')).arrayBuffer()).join(','),
    type: wasm.headers.get('content-type'),
    url: wasm.url,
    answer: instance.exports.answer(),
    missing,
    route,
    remote: await (await fetch('%1')).text(),
    worker: await ask(new Worker('/assets/worker-9c1e.js')),
    moduleWorker: await ask(new Worker('/assets/module-worker-5d3a.js', {type: 'module'})),
  });
})().catch((error) => 'threw ' + error))")
                             .arg(server.Url("/remote.txt").toString());
  const QString reply = InApp(script).toString();
  const QJsonObject results = QJsonDocument::fromJson(reply.toUtf8()).object();
  ASSERT_FALSE(results.isEmpty()) << reply.toStdString();
  EXPECT_EQ(results["json"].toString(), "korvo");
  EXPECT_EQ(results["bytes"].toString(), "0,255,16,128");
  EXPECT_EQ(results["type"].toString(), "application/wasm");
  EXPECT_EQ(results["url"].toString(), "korvo://app/assets/answer.wasm");
  EXPECT_EQ(results["answer"].toInt(), 42);
  EXPECT_EQ(results["missing"].toString(), "TypeError");
  // Only a document asked for at a route gets index.html, not data.
  EXPECT_EQ(results["route"].toString(), "TypeError");
  EXPECT_EQ(results["remote"].toString(), "from the network");
  EXPECT_EQ(results["worker"].toString(), "korvo 42");
  EXPECT_EQ(results["moduleWorker"].toString(), "/w 0,255,16,128");
}

// A file the start page names that is not in the folder is told once on
// standard error, with what to change; a page that is not there shows the
// error page, and the diagnostic lines on standard output stay as they were.
TEST_F(AppOriginTest, MissingFilesAreToldOnceAndShowTheErrorPage) {
  folder_.WriteFile("webapp/index.html", QByteArray(kStartPage) +
                                             "<script src='/assets/gone.js'></script>"
                                             "<link rel='stylesheet' href='/assets/gone.css'>");
  folder_.WriteFile("webapp/extra.html", "<script src='/assets/gone.js'></script>");
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  const QString window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
  const QString gone_js =
      "korvo: webapp/assets/gone.js is not in the web app folder; copy all of the web app's "
      "build into webapp/, or change the address that names it\n";
  ASSERT_TRUE(WaitUntil([&] {
    return shell.Errors().contains(gone_js) &&
           shell.Errors().contains("korvo: webapp/assets/gone.css is not in the web app folder");
  })) << shell.Errors().toStdString();
  // The page that names it again; its load end proves the request was made.
  pages_.Evaluate("index.html",
                  "document.body.appendChild(Object.assign(document.createElement('iframe'), "
                  "{src: '/extra.html'})); true");
  ASSERT_TRUE(pages_.WaitFor("index.html",
                             "document.querySelector('iframe').contentDocument.readyState === "
                             "'complete'"));
  EXPECT_EQ(shell.Errors().count(gone_js), 1) << shell.Errors().toStdString();

  x_.PressKeyIn(window, "g");
  // The error page is shown at the failed address; DevTools lists it by that
  // address or by the data: address its text came in, either way.
  const auto error_page_text = [&] {
    for (const QString& url : pages_.OpenPages()) {
      if (url == "korvo://app/gone.html" || url.startsWith("data:text/html"))
        return pages_.EvaluateListed(url, "document.body.innerText").toString();
    }
    return QString();
  };
  EXPECT_TRUE(WaitUntil([&] {
    return error_page_text().startsWith("Failed to load URL korvo://app/gone.html with error");
  })) << error_page_text().toStdString()
      << "\nopen pages: " << pages_.OpenPages().join(' ').toStdString()
      << "\nstandard error: " << shell.Errors().toStdString();
  EXPECT_TRUE(shell.Errors().contains("korvo: webapp/gone.html is not in the web app folder"));
  EXPECT_TRUE(shell.Output().contains("str   =   OnBeforePopup END\n "));
  EXPECT_FALSE(shell.Output().contains("korvo:")) << shell.Output().toStdString();
}

// What the app stores on its origin (local storage, IndexedDB) is there after
// the user closed the shell and started it again.
TEST_F(AppOriginTest, StorageSurvivesARestart) {
  {
    ShellProcess shell(folder_, x_.display(), pages_.arguments());
    const QString window = shell.LoadedMainWindow(x_);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(InApp(R"(new Promise((resolve) => {
  localStorage.setItem('kept', 'local');
  const open = indexedDB.open('notes', 1);
  open.onupgradeneeded = () => open.result.createObjectStore('notes');
  open.onsuccess = () => {
    const write = open.result.transaction('notes', 'readwrite');
    write.objectStore('notes').put('indexed', 'kept');
    write.oncomplete = () => resolve(true);
  };
}))")
                    .toBool());
    x_.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  ShellProcess again(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(again.LoadedMainWindow(x_).isEmpty()) << again.Errors().toStdString();
  EXPECT_EQ(InApp("localStorage.getItem('kept')").toString(), "local");
  EXPECT_EQ(InApp(R"(new Promise((resolve) => {
  const open = indexedDB.open('notes', 1);
  open.onsuccess = () => {
    const read = open.result.transaction('notes').objectStore('notes').get('kept');
    read.onsuccess = () => resolve(String(read.result));
  };
  open.onerror = () => resolve('not opened');
}))")
                .toString(),
            "indexed");
}

// A service worker cannot register on the app's origin (Qt 6.4 gives it no
// fetch, so one that passes requests on would fail every later load); the
// registration rejects and the app starts again as before.
TEST_F(AppOriginTest, ServiceWorkerRegistrationFailsAndTheAppKeepsWorking) {
  folder_.WriteFile("webapp/sw.js",
                    "self.addEventListener('fetch', (event) => "
                    "event.respondWith(fetch(event.request)));\n");
  {
    ShellProcess shell(folder_, x_.display(), pages_.arguments());
    const QString window = shell.LoadedMainWindow(x_);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    EXPECT_EQ(InApp("navigator.serviceWorker.register('/sw.js').then(() => 'registered', "
                    "(error) => error.name)")
                  .toString(),
              "TypeError");
    x_.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  ShellProcess again(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(again.LoadedMainWindow(x_).isEmpty()) << again.Errors().toStdString();
  EXPECT_EQ(InApp("window.started").toString(), "/");
}

// Addresses built to leave the folder get nothing from outside it, through
// the whole engine: the secret beside the folder is never read, and the shell
// is still up.
TEST_F(AppOriginTest, HostileAddressesServeNothingOutsideTheFolder) {
  folder_.WriteFile("secret.txt", "secret beside the app");
  ASSERT_TRUE(QFile::link(folder_.path() + "/secret.txt", folder_.path() + "/webapp/link-out.txt"));
  ASSERT_TRUE(QFile::link(folder_.path(), folder_.path() + "/webapp/link-up"));
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(shell.LoadedMainWindow(x_).isEmpty()) << shell.Errors().toStdString();
  const QStringList addresses = {
      "/../secret.txt",
      "/%2e%2e/secret.txt",
      "/assets/%2E%2E/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/%2e%2e%2fsecret.txt",
      "/..%5csecret.txt",
      "/..\\secret.txt",
      "/..%252fsecret.txt",
      "/secret.txt%00.js",
      "/link-out.txt",
      "/link-up/secret.txt",
      "//" + folder_.path() + "/secret.txt",
      "korvo://app/" + folder_.path() + "/secret.txt",
      "korvo://other/secret.txt",
  };
  const QString script =
      QString(R"((async () => {
  const read = (address) => new Promise((resolve) => {
    const xhr = new XMLHttpRequest();
    try { xhr.open('GET', address); } catch (error) { resolve('invalid'); return; }
    xhr.onload = () => resolve(xhr.responseText);
    xhr.onerror = () => resolve('failed');
    xhr.send();
  });
  const results = {};
  for (const address of %1) results[address] = await read(address);
  results.own = await read('/data/config.json');
  return JSON.stringify(results);
})().catch((error) => 'threw ' + error))")
          .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(addresses)).toJson()));
  const QString reply = InApp(script).toString();
  const QJsonObject results = QJsonDocument::fromJson(reply.toUtf8()).object();
  ASSERT_EQ(results["own"].toString(), R"({"name": "korvo"})") << reply.toStdString();
  for (const QString& address : addresses) {
    ASSERT_TRUE(results.contains(address)) << address.toStdString();
    EXPECT_FALSE(results[address].toString().contains("secret")) << address.toStdString();
  }
  EXPECT_TRUE(shell.IsRunning());
}

// A remote page in the popup reads nothing of the app: not by request, not
// as an image, not through a frame; the app's own page still does.
TEST_F(AppOriginTest, RemotePagesGetNothingFromTheApp) {
  LoopbackHttpServer server;
  server.Serve("/remote.html", HttpReply(200, "text/html", R"(<html><body><script>
window.results = (async () => {
  const results = {};
  results.request = await new Promise((resolve) => {
    const xhr = new XMLHttpRequest();
    xhr.open('GET', 'korvo://app/data/config.json');
    xhr.onload = () => resolve(xhr.responseText);
    xhr.onerror = () => resolve('failed');
    xhr.send();
  });
  results.fetch = await fetch('korvo://app/data/config.json').then((r) => r.text(), () => 'failed');
  results.image = await new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(String(image.naturalWidth));
    image.onerror = () => resolve('failed');
    image.src = 'korvo://app/assets/logo.svg';
  });
  results.frame = await new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.onload = () => {
      try { resolve(frame.contentDocument.body.innerText); } catch (error) { resolve('failed'); }
    };
    setTimeout(() => resolve('no load'), 5000);
    frame.src = 'korvo://app/data/config.json';
    document.body.appendChild(frame);
  });
  return JSON.stringify(results);
})();
</script></body></html>)"));
  ShellProcess shell(folder_, x_.display(), pages_.arguments());
  ASSERT_FALSE(shell.LoadedMainWindow(x_).isEmpty()) << shell.Errors().toStdString();
  const QUrl remote = server.Url("/remote.html");
  InApp(QString("cef.korvo.PopWindow(640, 480, '%1', 'Remote'); true").arg(remote.toString()));
  QJsonValue value;
  ASSERT_TRUE(
      WaitUntil([&] { return (value = pages_.Evaluate(remote, "window.results")).isString(); },
                std::chrono::seconds(30)));
  const QJsonObject results = QJsonDocument::fromJson(value.toString().toUtf8()).object();
  for (const char* way : {"request", "fetch", "image", "frame"})
    EXPECT_FALSE(results[way].toString().contains("korvo") || results[way].toString() == "16")
        << way << ": " << results[way].toString().toStdString();
  EXPECT_EQ(InApp("fetch('/data/config.json').then((r) => r.text())").toString(),
            R"({"name": "korvo"})");
}

}  // namespace
