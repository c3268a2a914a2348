// Pages that keep what they write, in the built shell under Xvfb with
// openbox, ended the hard ways: killed (the closest to a power cut here), hung,
// or losing its display. What the next start finds is at most a moment older
// than the page's last write.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <optional>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

const char kWritingPage[] = R"(<html><body><script>
function StartWriting() {
  setInterval(() => localStorage.setItem('written', String(Date.now())), 100);
  return true;
}
function Hang() { setTimeout(() => { for (;;) {} }); return true; }
function Pop(url) { cef.korvo.PopWindow(640, 480, url, 'Cookies'); return true; }
</script></body></html>)";

enum class HardEnd { kKilled, kHungThenClosed, kDisplayGone };

struct HardEndCase {
  const char* name;
  HardEnd end;
  // How much older than the end what is kept may be, in ms.
  qint64 oldest_kept_ms;
};

void PrintTo(const HardEndCase& end, std::ostream* out) { *out << end.name; }

// Ends the shell as the case says and returns when, in ms since the epoch.
qint64 EndHard(HardEnd end, std::optional<XSession>& x, ShellProcess& shell,
               const ShellPages& pages, const QString& window) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  switch (end) {
    case HardEnd::kKilled:
      SignalProcess(shell.pid(), SIGKILL);
      break;
    case HardEnd::kHungThenClosed:
      EXPECT_TRUE(pages.Evaluate("index.html", "Hang()").toBool());
      x->PressKeyIn(window, "alt+F4");
      break;
    case HardEnd::kDisplayGone:
      x.reset();
      break;
  }
  return now;
}

class StorageCommitTest : public testing::TestWithParam<HardEndCase> {};
class CookieCommitTest : public testing::TestWithParam<HardEnd> {};

}  // namespace

TEST_P(StorageCommitTest, WhatIsKeptIsAMomentOld) {
  const HardEndCase& end = GetParam();
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, kWritingPage);
  ShellPages pages(folder);
  qint64 ended_at = 0;
  {
    ShellProcess shell(folder, x->display(), pages.arguments());
    const QString window = shell.LoadedMainWindow(*x);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(pages.Evaluate("index.html", "StartWriting()").toBool());
    // Long enough for the engine's rate limit on a page that writes often.
    RunEventsFor(std::chrono::seconds(4));
    ended_at = EndHard(end.end, x, shell, pages, window);
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  if (!x) x.emplace();
  ASSERT_TRUE(x->IsRunning());
  ShellProcess again(folder, x->display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"));
  const qint64 written =
      pages.Evaluate("index.html", "Number(localStorage.getItem('written'))").toDouble();
  ASSERT_GT(written, 0) << "nothing kept";
  EXPECT_LT(ended_at - written, end.oldest_kept_ms)
      << "kept a value " << ended_at - written << " ms older than the end";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StorageCommitTest,
    testing::Values(HardEndCase{"Killed", HardEnd::kKilled, 2500},
                    // The end waits for the engine's commit of the last write.
                    HardEndCase{"HungThenClosed", HardEnd::kHungThenClosed, 500},
                    HardEndCase{"DisplayGone", HardEnd::kDisplayGone, 2500}),
    [](const testing::TestParamInfo<HardEndCase>& info) { return std::string(info.param.name); });

// The engine writes cookies every 30 s on its own; the ends the shell still
// controls write a cookie set a moment before. A power cut may lose it.
TEST_P(CookieCommitTest, CookieSetAMomentBeforeIsKept) {
  const HardEnd end = GetParam();
  LoopbackHttpServer server;
  server.Serve("/cookie.html", HttpReply(200, "text/html", "<html><body>cookie</body></html>"));
  const QUrl cookie_page = server.Url("/cookie.html");
  const QString pop = QString("Pop('%1')").arg(cookie_page.toString());
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, kWritingPage);
  ShellPages pages(folder);
  {
    ShellProcess shell(folder, x->display(), pages.arguments());
    const QString window = shell.LoadedMainWindow(*x);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(pages.Evaluate("index.html", pop).toBool());
    ASSERT_TRUE(WaitUntil(
        [&] {
          return pages.Evaluate(cookie_page, "document.cookie = 'kept=yes; max-age=3600'; true")
              .toBool();
        },
        std::chrono::seconds(30)));
    RunEventsFor(std::chrono::milliseconds(500));
    EndHard(end, x, shell, pages, window);
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  if (!x) x.emplace();
  ASSERT_TRUE(x->IsRunning());
  ShellProcess again(folder, x->display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", pop));
  QString cookies;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const QJsonValue value = pages.Evaluate(cookie_page, "document.cookie");
        cookies = value.toString();
        return value.isString();
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(cookies.toStdString(), "kept=yes");
}

INSTANTIATE_TEST_SUITE_P(Ends, CookieCommitTest,
                         testing::Values(HardEnd::kHungThenClosed, HardEnd::kDisplayGone),
                         [](const testing::TestParamInfo<HardEnd>& info) {
                           return std::string(info.param == HardEnd::kHungThenClosed
                                                  ? "HungThenClosed"
                                                  : "DisplayGone");
                         });
