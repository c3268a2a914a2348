// A page that writes local storage every 100 ms, in the built shell under
// Xvfb with openbox, ended the hard ways: killed (the closest to a power cut
// here), hung, or losing its display. What the next start finds is at most a
// moment older than the page's last write.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <optional>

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
</script></body></html>)";

enum class HardEnd { kKilled, kHungThenClosed, kDisplayGone };

struct HardEndCase {
  const char* name;
  HardEnd end;
  // How much older than the end what is kept may be, in ms.
  qint64 oldest_kept_ms;
};

void PrintTo(const HardEndCase& end, std::ostream* out) { *out << end.name; }

class StorageCommitTest : public testing::TestWithParam<HardEndCase> {};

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
    switch (end.end) {
      case HardEnd::kKilled:
        ended_at = QDateTime::currentMSecsSinceEpoch();
        ::kill(pid_t(shell.pid()), SIGKILL);
        break;
      case HardEnd::kHungThenClosed:
        ASSERT_TRUE(pages.Evaluate("index.html", "Hang()").toBool());
        ended_at = QDateTime::currentMSecsSinceEpoch();
        x->PressKeyIn(window, "alt+F4");
        break;
      case HardEnd::kDisplayGone:
        ended_at = QDateTime::currentMSecsSinceEpoch();
        x.reset();
        break;
    }
    ASSERT_TRUE(shell.WaitForExit(15000));
  }
  if (!x) x.emplace();
  ASSERT_TRUE(x->IsRunning());
  ShellProcess again(folder, x->display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"));
  const qint64 written =
      pages.Evaluate("index.html", "Number(localStorage.getItem('written'))").toDouble();
  ASSERT_GT(written, 0) << "nothing kept";
  EXPECT_LT(ended_at - written, end.oldest_kept_ms) << "kept a value " << ended_at - written
                                                    << " ms older than the end";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StorageCommitTest,
    testing::Values(HardEndCase{"Killed", HardEnd::kKilled, 2500},
                    // The end waits for the engine's commit of the last write.
                    HardEndCase{"HungThenClosed", HardEnd::kHungThenClosed, 500},
                    HardEndCase{"DisplayGone", HardEnd::kDisplayGone, 2500}),
    [](const testing::TestParamInfo<HardEndCase>& info) { return std::string(info.param.name); });
