// Apps built with Vite's defaults (tests/fixtures/webapps), shipped as the
// web app folder, in the built shell under Xvfb with openbox: on the app's
// own origin, korvo://app, whose root is that folder, they work as they do
// when the same files are served over http from the loopback.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <optional>

#include "support/loopback_http_server.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

constexpr char kAppOrigin[] = "korvo://app";

enum class Site {
  // webapp/ holds the app, shown on its own origin.
  kAppOrigin,
  // The loopback server holds the app, as a static server with a fallback
  // to index.html for the router's paths; webapp/index.html sends the shell
  // there.
  kHttp,
};

void PrintTo(Site site, std::ostream* out) { *out << (site == Site::kHttp ? "Http" : "AppOrigin"); }

QByteArray ContentType(const QString& path) {
  static const QList<QPair<QString, QByteArray>> kTypes = {{".html", "text/html; charset=utf-8"},
                                                           {".js", "text/javascript"},
                                                           {".css", "text/css"},
                                                           {".svg", "image/svg+xml"},
                                                           {".png", "image/png"},
                                                           {".json", "application/json"},
                                                           {".wasm", "application/wasm"}};
  for (const auto& [suffix, type] : kTypes) {
    if (path.endsWith(suffix)) return type;
  }
  return "application/octet-stream";
}

// The built files of the fixture app, by their path from its root ("/assets/...").
QList<QPair<QString, QByteArray>> BuiltFiles(const QString& app) {
  const QString dist = QString(KORVO_WEBAPP_FIXTURES) + "/" + app + "/dist";
  QList<QPair<QString, QByteArray>> files;
  QDirIterator it(dist, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly))
      files.append({file.fileName().mid(dist.size()), file.readAll()});
  }
  return files;
}

class BundledAppTest : public testing::TestWithParam<Site> {
 protected:
  // Lays out the app where the case says, with the router's paths for a
  // server to answer with index.html, and starts the shell on it.
  void Start(const QString& app, const QStringList& router_paths = {}) {
    ASSERT_TRUE(x_.IsRunning());
    const QList<QPair<QString, QByteArray>> files = BuiltFiles(app);
    ASSERT_FALSE(files.isEmpty()) << "no built files of " << app.toStdString();
    if (GetParam() == Site::kHttp) {
      root_ = server_.Url("/").toString();
      folder_.emplace(
          KORVO_EXECUTABLE,
          QString("<html><body><script>location.replace('%1')</script></body></html>").arg(root_));
      for (const auto& [path, content] : files) {
        server_.Serve(path, HttpReply(200, ContentType(path), content));
        if (path == "/index.html") {
          for (const QString& route : QStringList{"/"} + router_paths)
            server_.Serve(route, HttpReply(200, ContentType(path), content));
        }
      }
    } else {
      root_ = QString(kAppOrigin) + "/";
      folder_.emplace(KORVO_EXECUTABLE, kPlainPage);
      for (const auto& [path, content] : files) folder_->WriteFile("webapp" + path, content);
    }
    pages_.emplace(*folder_);
    StartShell();
  }

  // Starts the shell (again) on the folder laid out; the app's page is the
  // main page once this returns without a failure.
  void StartShell() {
    shell_.emplace(*folder_, x_.display(), pages_->arguments());
    window_ = shell_->LoadedMainWindow(x_);
    ASSERT_FALSE(window_.isEmpty()) << shell_->Errors().toStdString();
    WaitUntil([&] { return MainPage().startsWith(root_); }, std::chrono::seconds(10));
    EXPECT_TRUE(MainPage().startsWith(root_)) << "the app is shown at " << MainPage().toStdString()
                                              << ", not under " << root_.toStdString();
    EXPECT_EQ(Evaluate("location.origin").toString().toStdString(), root_.chopped(1).toStdString())
        << "the page's origin";
  }

  // The address of the page the main window shows now (the only page open).
  QString MainPage() const { return pages_->OpenPages().value(0); }

  // The value of the script in the main page, whatever its address.
  QJsonValue Evaluate(const QString& script) const {
    const QString page = MainPage();
    if (page.isEmpty()) return QJsonValue(QJsonValue::Undefined);
    return pages_->Evaluate(QUrl(page), script);
  }

  // Whether the script's value became true in time.
  bool WaitFor(const QString& script) const {
    return WaitUntil([&] { return Evaluate(script).toBool(); }, std::chrono::seconds(20));
  }

  // What the page is and which files its document asked for, for a failure.
  std::string Seen() const {
    return QJsonDocument::fromVariant(
               Evaluate("({page: location.href, files: [...document.querySelectorAll("
                        "'script[src], link[href]')].map(e => e.src || e.href), "
                        "body: document.body.innerText.slice(0, 200)})")
                   .toVariant())
        .toJson(QJsonDocument::Compact)
        .toStdString();
  }

  // Clicks the middle of the page's element as the user does; whether it was
  // there to click.
  bool Click(const QString& selector) {
    const QStringList centre =
        Evaluate(QString("(r => Math.round(r.x + r.width / 2) + ' ' + Math.round(r.y + r.height "
                         "/ 2))(document.querySelector('%1').getBoundingClientRect())")
                     .arg(selector))
            .toString()
            .split(' ');
    if (centre.size() != 2) return false;
    x_.Run("xdotool", {"windowactivate", "--sync", window_});
    x_.Run("xdotool", {"mousemove", "--window", window_, centre[0], centre[1], "click", "1"});
    return true;
  }

  XSession x_;
  LoopbackHttpServer server_;
  QString root_;
  std::optional<ShellFolder> folder_;
  std::optional<ShellPages> pages_;
  std::optional<ShellProcess> shell_;
  QString window_;
};

}  // namespace

// Vite's default build, whose script, style and image are root-relative,
// renders and counts a real click.
TEST_P(BundledAppTest, DefaultViteBuildRendersAndCounts) {
  ASSERT_NO_FATAL_FAILURE(Start("vite-vanilla"));
  ASSERT_TRUE(WaitFor("document.querySelector('#counter')?.textContent === 'Count is 0'"))
      << "the app's script did not run: " << Seen();
  EXPECT_EQ(Evaluate("getComputedStyle(document.documentElement).getPropertyValue('--accent')")
                .toString()
                .trimmed()
                .toStdString(),
            "#aa3bff")
      << "the app's style is not applied";
  EXPECT_TRUE(WaitFor(QString("(i => i.src.startsWith('%1assets/hero-') && i.complete && "
                              "i.naturalWidth > 0)(document.querySelector('.hero img.base'))")
                          .arg(root_)))
      << "the image did not load: "
      << Evaluate("document.querySelector('.hero img').src").toString().toStdString();
  ASSERT_TRUE(Click("#counter"));
  EXPECT_TRUE(WaitFor("document.querySelector('#counter').textContent === 'Count is 1'"))
      << Evaluate("document.querySelector('#counter').textContent").toString().toStdString();
  EXPECT_TRUE(shell_->IsRunning()) << shell_->Errors().toStdString();
}

// React Router in history mode starts on /, follows a clicked link to
// /about, shows /about again after a reload, and goes back to /.
TEST_P(BundledAppTest, HistoryRouterReloadsOnItsRouteAndGoesBack) {
  ASSERT_NO_FATAL_FAILURE(Start("router-history", {"/about"}));
  const auto shows = [&](const char* route, const char* path) {
    return QString(
               "document.querySelector('#route')?.textContent === '%1' && "
               "location.pathname === '%2'")
        .arg(route, path);
  };
  ASSERT_TRUE(WaitFor(shows("Home", "/"))) << "not on the home route: " << Seen();
  ASSERT_TRUE(Click("#link"));
  ASSERT_TRUE(WaitFor(shows("About", "/about"))) << Seen();
  // A mark that only this document has: the reload makes a new one.
  ASSERT_TRUE(Evaluate("window.beforeReload = true; location.reload(); true").toBool());
  EXPECT_TRUE(WaitFor("!window.beforeReload && " + shows("About", "/about")))
      << "the reload did not show /about: " << Seen();
  ASSERT_TRUE(Evaluate("history.back(); true").toBool());
  EXPECT_TRUE(WaitFor(shows("Home", "/"))) << "back did not return home: " << Seen();
  EXPECT_TRUE(shell_->IsRunning()) << shell_->Errors().toStdString();
}

// fetch() of the app's files, a module worker's fetch and WebAssembly
// streamed from the app's file all work; the app writes each outcome.
TEST_P(BundledAppTest, AppFilesAreFetchedByPageWorkerAndWasm) {
  struct Check {
    const char* name;  // the key of document.body.dataset the app writes
    const char* what;
  };
  const Check kChecks[] = {
      {"json", "fetch('/data.json') parsed"},
      {"binary", "fetch('/bytes.bin') read byte for byte"},
      {"worker", "a module worker from /assets/ fetching /worker-data.json"},
      {"wasm", "WebAssembly.instantiateStreaming(fetch('/add.wasm')) adding 2 and 40"},
  };
  ASSERT_NO_FATAL_FAILURE(Start("worker-fetch-wasm"));
  ASSERT_TRUE(
      WaitFor("['json', 'binary', 'worker', 'wasm'].every(k => k in document.body.dataset)"))
      << "the app did not finish its checks: " << Seen();
  for (const Check& check : kChecks) {
    EXPECT_EQ(
        Evaluate(QString("document.body.dataset.%1").arg(check.name)).toString().toStdString(),
        "ok")
        << check.what;
  }
  EXPECT_TRUE(shell_->IsRunning()) << shell_->Errors().toStdString();
}

// What the app put in local storage and IndexedDB on its origin is there at
// the next start, after the user closed the window.
TEST_P(BundledAppTest, StorageSurvivesARestart) {
  ASSERT_NO_FATAL_FAILURE(Start("worker-fetch-wasm"));
  const auto counted = [&](int starts) {
    return WaitFor(QString("document.body.dataset.localStarts === '%1' && "
                           "document.body.dataset.indexedStarts === '%1'")
                       .arg(starts));
  };
  const auto starts = [&] {
    return Evaluate("JSON.stringify(document.body.dataset)").toString().toStdString();
  };
  ASSERT_TRUE(counted(1)) << "the first start was not counted: " << starts() << " " << Seen();
  x_.PressKeyIn(window_, "alt+F4");
  ASSERT_TRUE(shell_->WaitForExit(15000));
  EXPECT_TRUE(shell_->ExitedNormally());
  EXPECT_EQ(shell_->ExitCode(), 0) << shell_->Errors().toStdString();
  const QString first_errors = shell_->Errors();
  ASSERT_NO_FATAL_FAILURE(StartShell());
  EXPECT_TRUE(counted(2)) << "the second start did not find the first: " << starts()
                          << "\nthe first start's standard error: " << first_errors.toStdString()
                          << "\nthe second's: " << shell_->Errors().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sites, BundledAppTest, testing::Values(Site::kAppOrigin, Site::kHttp),
                         [](const testing::TestParamInfo<Site>& info) {
                           return std::string(info.param == Site::kHttp ? "Http" : "AppOrigin");
                         });
