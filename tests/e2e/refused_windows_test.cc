// New windows the shell refuses, as pages meet them in the built shell under
// Xvfb with openbox: window.open gives null in the main browser and in the
// popup, with and without a user gesture, from the page and from its frames;
// and whatever a page does with such a window, what it stores is still on
// disk at the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Each way of reaching a refused window writes localStorage from inside it
// (where it can) and then 'kept' from the page itself. Every function
// returns what window.open gave the page.
const char kWindowScripts[] = R"JS(<script>
const kWrite = '<script>localStorage.setItem("notes", "from the window")<\/script>';
// As reveal.js opens its speaker notes.
function WriteIntoOpened() {
  const w = window.open('about:blank');
  if (w) w.document.write(kWrite);
  localStorage.setItem('kept', 'yes');
  return String(w);
}
// A frame made just now, whose window.open the page calls before the frame
// has a document of its own.
function WriteIntoOpenedFromFrame() {
  const frame = document.createElement('iframe');
  document.body.appendChild(frame);
  const w = frame.contentWindow.open('about:blank');
  if (w) w.document.write(kWrite);
  localStorage.setItem('kept', 'yes');
  return String(w);
}
// A refused window that opens a window of its own and writes into that.
function WriteIntoOpenedByOpened() {
  const frame = document.createElement('iframe');
  document.body.appendChild(frame);
  const w = frame.contentWindow.open('about:blank');
  if (w) {
    // The inner write's closing tag escaped, so as not to end the outer script.
    const inner = JSON.stringify(kWrite).split('</').join('<\\/');
    w.document.write('<script>const n = window.open("about:blank");' +
                     'if (n) n.document.write(' + inner + ');<\/script>');
  }
  localStorage.setItem('kept', 'yes');
  return String(w);
}
// A thousand windows at once, from a frame whose window.open gives them
// out, each written into.
function FloodWithWindows() {
  const frame = document.createElement('iframe');
  document.body.appendChild(frame);
  let w = null;
  for (let i = 0; i < 1000; ++i) {
    w = frame.contentWindow.open('about:blank');
    if (w) w.document.write(kWrite);
  }
  localStorage.setItem('kept', 'yes');
  return String(w);
}
</script>)JS";

QString StartPage() {
  return QString("<html><body>") + kWindowScripts + R"(<script>
function Pop() {
  cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Refusing');
  return true;
}
</script></body></html>)";
}

QString PopupPage() { return QString("<html><body>") + kWindowScripts + "</body></html>"; }

enum class Browser { kMain, kPopup };

struct StorageCase {
  const char* name;
  Browser browser;
  const char* script;
  // What window.open gives the page; a frame made just now has no document
  // yet, and no script of the runtime's, so it still gets the window.
  const char* opened;
};

void PrintTo(const StorageCase& c, std::ostream* out) { *out << c.name; }

class RefusedWindowStorageTest : public testing::TestWithParam<StorageCase> {};

// Where window.open is called, and whether the user's click called it.
struct OpenCase {
  const char* name;
  bool from_frame;
  bool clicked;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class RefusedWindowOpenTest : public testing::TestWithParam<OpenCase> {};

// Asks for a page of the test's server, and reports what the page got, and
// whether the user's gesture was on, to the main page's results.
const char kOpen[] = R"JS(
function Open(url) {
  const gesture = navigator.userActivation.isActive;
  const w = window.open(url);
  parent.results.push((gesture ? 'clicked ' : 'script ') + String(w));
})JS";

// The main page's button fills 0,0 to 300,200 and the frame's 400,0 to
// 700,200. The case's window.open runs from its button or at load.
QString OpenPage(const OpenCase& c, const QUrl& asked) {
  const QString call = QString("Open('%1')").arg(asked.toString());
  const QString frame_call = c.from_frame ? call : QString();
  const QString main_call = c.from_frame ? QString() : call;
  const QString frame =
      QString(
          "<script>%1</script><body style='margin:0'><button style='width:300px;"
          "height:200px' onclick=\"%2\">frame</button><script>%3</script></body>")
          .arg(kOpen, c.clicked ? frame_call : QString(), c.clicked ? QString() : frame_call)
          .toHtmlEscaped();
  return QString(R"(<html><body style="margin:0"><script>window.results = [];%1</script>
<button style="position:fixed;left:0;top:0;width:300px;height:200px" onclick="%2">main</button>
<iframe style="position:fixed;left:400px;top:0;width:300px;height:200px;border:0"
 srcdoc="%3"></iframe><script>%4</script></body></html>)")
      .arg(kOpen, c.clicked ? main_call : QString(), frame, c.clicked ? QString() : main_call);
}

}  // namespace

// window.open gives the page null, with and without the user's click, in the
// page and in its frame: one START line, no window, and nothing of the
// address asked for is loaded.
TEST_P(RefusedWindowOpenTest, GivesNullAndOpensNothing) {
  const OpenCase& c = GetParam();
  LoopbackHttpServer server;
  server.Serve("/asked", HttpReply(200, "text/html", "<html><body>asked</body></html>"));
  server.Serve("/later", HttpReply(200, "text/plain", "later"));
  ShellOnDisplay started(OpenPage(c, server.Url("/asked")));
  ASSERT_TRUE(started.ready()) << started.Errors();
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.readyState === 'complete'"));
  if (c.clicked) {
    const QString x_at = c.from_frame ? "550" : "150";
    started.x.Run("xdotool", {"windowactivate", "--sync", started.main_window});
    started.x.Run("xdotool",
                  {"mousemove", "--window", started.main_window, x_at, "100", "click", "1"});
  }
  const QString expected = QString(c.clicked ? "clicked" : "script") + " null";
  EXPECT_TRUE(started.pages.WaitFor("index.html", "results.length === 1"));
  EXPECT_EQ(started.pages.Evaluate("index.html", "results.join()").toString().toStdString(),
            expected.toStdString());
  ASSERT_TRUE(WaitUntil([&] { return started.shell.Output().contains("OnBeforePopup START"); }));
  // A request the page makes after the refused one has been answered.
  ASSERT_TRUE(
      started.pages
          .Evaluate("index.html",
                    QString("fetch('%1').then(r => r.text())").arg(server.Url("/later").toString()))
          .toString() == "later");
  EXPECT_EQ(started.shell.Output().count("OnBeforePopup START"), 1)
      << started.shell.Output().toStdString();
  EXPECT_EQ(server.RequestCount("/asked"), 0);
  EXPECT_EQ(started.x.windows().ShownOf(started.shell.pid()), QStringList{started.main_window});
}

INSTANTIATE_TEST_SUITE_P(
    Callers, RefusedWindowOpenTest,
    testing::Values(OpenCase{"PageScript", false, false}, OpenCase{"PageClick", false, true},
                    OpenCase{"FrameScript", true, false}, OpenCase{"FrameClick", true, true}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A target that names a window of the page's own: the window it gives back,
// and the document whose body then says 'next'.
struct TargetCase {
  const char* name;
  const char* target;
  const char* given_back;
  const char* loaded;
};

void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class RefusedWindowTargetTest : public testing::TestWithParam<TargetCase> {};

// Such a target is no new window: window.open loads it and gives it back, as
// in CEF, and nothing reaches OnBeforePopup.
TEST_P(RefusedWindowTargetTest, OwnWindowIsLoadedAndGivenBack) {
  const TargetCase& c = GetParam();
  ShellOnDisplay started(QString(R"(<html><body><iframe name="inner"></iframe><script>
function Open() {
  return window.open(new URL('next.html', location.href).href, '%1') === %2;
}
</script></body></html>)")
                             .arg(c.target, c.given_back));
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.folder.WriteFile("webapp/next.html", "<html><body>next</body></html>");
  EXPECT_TRUE(started.pages.Evaluate("index.html", "Open()").toBool());
  const QString page = QString(c.loaded) == "window" ? "next.html" : "index.html";
  EXPECT_TRUE(started.pages.WaitFor(
      page, QString("%1.document.body.textContent === 'next'").arg(c.loaded)));
  EXPECT_FALSE(started.shell.Output().contains("OnBeforePopup START"))
      << started.shell.Output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedWindowTargetTest,
    testing::Values(TargetCase{"NamedFrame", "inner", "frames[0]", "frames[0]"},
                    // Names are matched as the engine matches them.
                    TargetCase{"Self", "_SELF", "window", "window"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// A page that scripts a refused window, or tries to, then writes localStorage:
// after SIGTERM the next start reads the page's value back.
TEST_P(RefusedWindowStorageTest, PageWritesSurviveTheEnd) {
  const StorageCase& c = GetParam();
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, StartPage());
  folder.WriteFile("webapp/popup.html", PopupPage().toUtf8());
  ShellPages pages(folder);
  const QString page = c.browser == Browser::kMain ? "index.html" : "popup.html";
  {
    ShellProcess shell(folder, x.display(), pages.arguments());
    ASSERT_FALSE(shell.LoadedMainWindow(x).isEmpty()) << shell.Errors().toStdString();
    if (c.browser == Browser::kPopup) {
      ASSERT_TRUE(pages.Evaluate("index.html", "Pop()").toBool());
      ASSERT_FALSE(x.WaitForWindow("^Refusing$").isEmpty());
      ASSERT_TRUE(pages.WaitFor(page, "document.readyState === 'complete'"));
    }
    const QJsonValue opened = pages.Evaluate(page, c.script);
    EXPECT_EQ(opened.toString().toStdString(), c.opened) << "the page's script did not run";
    ASSERT_TRUE(SignalProcess(shell.pid(), SIGTERM)) << "the shell did not live through it";
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  ShellProcess again(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"));
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString().toStdString(),
            "yes");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RefusedWindowStorageTest,
    testing::Values(
        StorageCase{"MainWritesIntoOpened", Browser::kMain, "WriteIntoOpened()", "null"},
        StorageCase{"MainWritesIntoOpenedFromFrame", Browser::kMain, "WriteIntoOpenedFromFrame()",
                    "[object Window]"},
        StorageCase{"MainWritesIntoOpenedByOpened", Browser::kMain, "WriteIntoOpenedByOpened()",
                    "[object Window]"},
        StorageCase{"MainFloodsWithWindows", Browser::kMain, "FloodWithWindows()",
                    "[object Window]"},
        StorageCase{"PopupWritesIntoOpened", Browser::kPopup, "WriteIntoOpened()", "null"},
        StorageCase{"PopupWritesIntoOpenedFromFrame", Browser::kPopup, "WriteIntoOpenedFromFrame()",
                    "[object Window]"}),
    [](const testing::TestParamInfo<StorageCase>& info) { return std::string(info.param.name); });
