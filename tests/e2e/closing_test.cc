// What a page stored survives the ways the built shell ends: the page's
// CloseWindow, the window manager's close (Alt+F4), SIGTERM, SIGINT and the X
// server going away. The shell runs under Xvfb with a window manager and is
// started again on the same folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <optional>

#include "support/process_signals.h"
#include "support/shell_process.h"
#include "support/storing_page.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// Stores a value in local storage and IndexedDB; an unload handler would
// leave a mark if page script ran on the way out.
QString StoringPage() {
  return QString(R"(<html><body><script>
addEventListener('pagehide', () => localStorage.setItem('unload', 'ran'));
addEventListener('unload', () => localStorage.setItem('unload', 'ran'));
%1</script></body></html>)")
      .arg(kStoringScript);
}

struct EndCase {
  const char* name;
  // How the test ends the shell: a key on its window, a signal, the X server
  // ended, or else the page's own CloseWindow.
  const char* keys;
  int signal_number;
  bool display_goes;
  // CloseWindow closes the page as a browser does, unload handlers and all;
  // every other end is abrupt and runs no page script.
  bool page_unloads;
  // How long the page's script goes on after CloseWindow: a page busy for a
  // moment is not a hung one.
  int busy_ms = 0;
};

// Test names in CTest show the case.
void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }

class ClosingTest : public testing::TestWithParam<EndCase> {};

}  // namespace

// The shell ends as asked (0 for a close, by the signal for a signal), its
// window disappears, no page script runs on an abrupt end, and the next start
// finds the values stored a second before.
TEST_P(ClosingTest, StoredDataSurvivesTheEnd) {
  const EndCase& end = GetParam();
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, StoringPage());
  ShellPages pages(folder);
  const QString value = QString("stored before %1").arg(end.name);
  {
    ShellProcess shell(folder, x->display(), pages.arguments());
    ASSERT_TRUE(pages.WaitFor("index.html", "typeof Store === 'function'"))
        << shell.Errors().toStdString();
    const QString window = x->WaitForWindow("^Merovan$");
    ASSERT_TRUE(pages.Evaluate("index.html", "Store('" + value + "')").toBool());
    RunEventsFor(std::chrono::seconds(1));

    QElapsedTimer ending;
    ending.start();
    if (end.keys) {
      x->PressKeyIn(window, end.keys);
    } else if (end.display_goes) {
      x.reset();
    } else if (end.signal_number) {
      SignalProcess(shell.pid(), end.signal_number);
    } else {
      pages.Evaluate("index.html", QString("setTimeout(() => { cef.korvo.CloseWindow();"
                                           " const until = Date.now() + %1;"
                                           " while (Date.now() < until) {} }); true")
                                       .arg(end.busy_ms));
    }
    ASSERT_TRUE(shell.WaitForExit(10000));
    // The end is bounded: a couple of seconds at most, not a hang.
    EXPECT_LT(ending.elapsed(), 5000);
    if (end.display_goes) {
      // Qt's status for a lost display, with its line saying why.
      EXPECT_TRUE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), 1);
      EXPECT_TRUE(shell.Errors().contains("The X11 connection broke"))
          << shell.Errors().toStdString();
      x.emplace();
      ASSERT_TRUE(x->IsRunning());
    } else if (!end.signal_number) {
      EXPECT_TRUE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), 0);
    } else {
      EXPECT_FALSE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), end.signal_number);
    }
    // The server takes the windows away once it has seen the connection end.
    EXPECT_TRUE(WaitUntil([&] { return x->windows().Named("^Merovan$").isEmpty(); }));
  }

  // Started again: the lock is free and the values are there.
  ShellProcess again(folder, x->display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "typeof IndexedValue === 'function'"))
      << again.Errors().toStdString();
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString(), value);
  EXPECT_EQ(pages.Evaluate("index.html", "IndexedValue()").toString(), value);
  // A lost display leaves the end no turn of the event loop to switch the
  // pages' scripts off before they go, so there the page may see its unload.
  if (!end.display_goes) {
    EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('unload')").toString(),
              end.page_unloads ? "ran" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, ClosingTest,
                         testing::Values(EndCase{"CloseWindow", nullptr, 0, false, true},
                                         EndCase{"CloseWindowWhileBusy", nullptr, 0, false, true,
                                                 1000},
                                         EndCase{"AltF4", "alt+F4", 0, false, false},
                                         EndCase{"SIGTERM", nullptr, SIGTERM, false, false},
                                         EndCase{"SIGINT", nullptr, SIGINT, false, false},
                                         EndCase{"DisplayGone", nullptr, 0, true, false}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });
