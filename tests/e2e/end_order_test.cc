// Ends that meet something else under way, in the built shell under Xvfb with
// openbox: a signal during another end, a dialog asked for during the page's
// own end, a reader of standard output that stopped reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// A page that hangs once the server has answered its request for /hung:
// its end then waits a few seconds for the engine's own storage commit, long
// enough to meet a second request. Hanging right after the request was made
// could keep the request, or the answer to the test's script, from ever
// leaving the page.
QString HangingPage(const LoopbackHttpServer& server) {
  return QString(R"(<html><body><script>
function HangSoon() {
  fetch('%1', {mode: 'no-cors'}).finally(() => { for (;;) {} });
  return true;
}
</script></body></html>)")
      .arg(server.Url("/hung").toString());
}

struct SecondRequest {
  const char* name;
  const char* first_keys;  // else first_signal
  int first_signal;
  int second_signal;
};

void PrintTo(const SecondRequest& request, std::ostream* out) { *out << request.name; }

class SecondRequestTest : public testing::TestWithParam<SecondRequest> {};

}  // namespace

// A termination signal while an end is under way ends the process at once,
// by that signal: a logout that closes the window and then signals is obeyed.
TEST_P(SecondRequestTest, EndsAtOnceByTheSignal) {
  const SecondRequest& request = GetParam();
  LoopbackHttpServer server;
  ShellOnDisplay started(HangingPage(server));
  ASSERT_TRUE(started.ready()) << started.Errors();
  ASSERT_TRUE(started.pages.Evaluate("index.html", "HangSoon()").toBool());
  ASSERT_TRUE(WaitUntil([&] { return server.RequestCount("/hung") == 1; }));

  if (request.first_keys)
    started.x.PressKeyIn(started.main_window, request.first_keys);
  else
    SignalProcess(started.shell.pid(), request.first_signal);
  // The end is under way (the window has gone) and waits for the hung page.
  ASSERT_TRUE(WaitUntil([&] { return started.x.windows().Named("^Merovan$").isEmpty(); },
                        std::chrono::seconds(2)));
  ASSERT_TRUE(started.shell.IsRunning());
  QElapsedTimer second;
  second.start();
  SignalProcess(started.shell.pid(), request.second_signal);
  ASSERT_TRUE(started.shell.WaitForExit(10000));
  EXPECT_LT(second.elapsed(), 1500);
  EXPECT_FALSE(started.shell.ExitedNormally());
  EXPECT_EQ(started.shell.ExitCode(), request.second_signal);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SecondRequestTest,
    testing::Values(SecondRequest{"SigtermThenSigint", nullptr, SIGTERM, SIGINT},
                    SecondRequest{"SighupThenSighup", nullptr, SIGHUP, SIGHUP},
                    SecondRequest{"AltF4ThenSigterm", "alt+F4", 0, SIGTERM}),
    [](const testing::TestParamInfo<SecondRequest>& info) { return std::string(info.param.name); });

// The page ends the program and asks for a dialog right after: the dialog is
// answered at once without being shown, the window goes, and the program
// ends with 0 within the end's time limit.
TEST(EndOrderTest, DialogAskedDuringThePagesOwnEndIsNotShown) {
  ShellOnDisplay started("<html><body>ends</body></html>");
  ASSERT_TRUE(started.ready()) << started.Errors();
  QElapsedTimer ending;
  ending.start();
  started.pages.Evaluate(
      "index.html",
      "setTimeout(() => { cef.korvo.CloseWindow(); alert('late'); alert('later'); });"
      " true");
  ASSERT_TRUE(started.shell.WaitForExit(10000));
  EXPECT_LT(ending.elapsed(), 4000);
  EXPECT_TRUE(started.shell.ExitedNormally());
  EXPECT_EQ(started.shell.ExitCode(), 0);
}

// Standard output goes to a pipe whose reader never reads and which is full
// from the start: every diagnostic line is dropped, the pages go on, and
// Alt+F4 ends the program at once.
TEST(EndOrderTest, StalledOutputReaderCostsOnlyTheLines) {
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, "<html><body>goes on</body></html>");
  const QByteArray fifo = (folder.path() + "/stalled").toLocal8Bit();
  ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
  // The reader that never reads, open for the whole test.
  const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int filler = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const QByteArray block(4096, '.');
  while (write(filler, block.constData(), block.size()) > 0) {
  }
  close(filler);
  ShellPages pages(folder);
  ShellStart start;
  start.arguments = pages.arguments();
  start.redirections = "> '" + QString::fromLocal8Bit(fifo) + "'";
  ShellProcess shell(folder, x.display(), start);
  // The lines that tell when the page has loaded go nowhere.
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << shell.Errors().toStdString();
  const QString main_window = x.WaitForWindow("^Merovan$");
  ASSERT_FALSE(main_window.isEmpty());
  // Each refused window.open writes a line more.
  EXPECT_TRUE(
      pages.Evaluate("index.html", "for (let i = 0; i < 50; ++i) window.open('x.html'); true")
          .toBool());
  QElapsedTimer ending;
  ending.start();
  x.PressKeyIn(main_window, "alt+F4");
  ASSERT_TRUE(shell.WaitForExit(10000));
  EXPECT_LT(ending.elapsed(), 4000);
  EXPECT_TRUE(shell.ExitedNormally());
  EXPECT_EQ(shell.ExitCode(), 0);
  close(reader);
}
