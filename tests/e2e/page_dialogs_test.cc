// The dialogs pages open (alert, confirm, prompt, the file chooser, the save
// dialog of a download) as the user meets them in the built shell under Xvfb
// with openbox: the shell ends cleanly whatever dialog is open, a page cannot
// trap the user with them, and the save dialog does not stop the pages.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <cstdlib>
#include <optional>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// A file input and a download link, and a store of what the page keeps.
QString DialogsPage(const LoopbackHttpServer& server) {
  return QString(R"(<html><body><input id=chooser type=file>
<a id=download href="%1">report.bin</a><script>
window.OnBeforeDownload = () => {};
window.OnDownloadUpdated = () => {};
window.OnDownloadComplete = () => {};
</script></body></html>)")
      .arg(server.Url("/report.bin").toString());
}

// Standard error without the lines DevTools writes when it starts: what the
// shell itself said.
QString ShellErrors(const QString& errors) {
  QStringList lines = errors.split('\n', Qt::SkipEmptyParts);
  lines.removeIf([](const QString& line) {
    return line.startsWith("DevTools listening") || line.startsWith("Remote debugging server");
  });
  return lines.join('\n');
}

// Whether the engine has written the value to the profile's local storage,
// as the page's store is kept between the engine's commits.
bool LocalStorageOnDisk(const ShellFolder& folder, const QByteArray& value) {
  const QDir store(folder.path() + "/Webkit/Local Storage/leveldb");
  for (const QString& name : store.entryList(QDir::Files)) {
    QFile file(store.filePath(name));
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(value)) return true;
  }
  return false;
}

struct DialogKind {
  const char* name;
  // Run in the page with a user gesture; it opens the dialog.
  const char* opening_script;
};

const DialogKind kDialogs[] = {
    {"Alert", "setTimeout(() => alert('a'))"},
    {"Confirm", "setTimeout(() => confirm('c'))"},
    {"Prompt", "setTimeout(() => prompt('p', 'x'))"},
    {"FileChooser", "document.getElementById('chooser').click()"},
    {"SaveDialog", "document.getElementById('download').click()"},
};

enum class EndKind { kSigterm, kSighup, kDisplayGone, kWindowManagerClose };

struct EndWay {
  const char* name;
  EndKind kind;
};

const EndWay kEnds[] = {
    {"SIGTERM", EndKind::kSigterm},
    {"SIGHUP", EndKind::kSighup},
    {"DisplayGone", EndKind::kDisplayGone},
    {"WindowManagerClose", EndKind::kWindowManagerClose},
};

// Test names in CTest show the case.
void PrintTo(const DialogKind& dialog, std::ostream* out) { *out << dialog.name; }
void PrintTo(const EndWay& end, std::ostream* out) { *out << end.name; }

class DialogEndTest : public testing::TestWithParam<std::tuple<DialogKind, EndWay>> {};

}  // namespace

// With the dialog open the shell ends as it does without one: by the signal,
// with status 1 and Qt's line when the display goes, with 0 when the window
// manager closes the main window; no abort, nothing on standard error but
// that line, and the next start finds what the page stored before it.
TEST_P(DialogEndTest, EndsCleanlyAndKeepsWhatThePageStored) {
  const auto& [dialog_kind, end] = GetParam();
  std::optional<XSession> x(std::in_place);
  ASSERT_TRUE(x->IsRunning());
  LoopbackHttpServer server;
  server.Serve("/report.bin", SlowDownload("report.bin"));
  ShellFolder folder(KORVO_EXECUTABLE, DialogsPage(server));
  ShellPages pages(folder);
  const QString value = QString("%1 %2").arg(dialog_kind.name, end.name);
  {
    ShellProcess shell(folder, x->display(), pages.arguments());
    const QString main_window = shell.LoadedMainWindow(*x);
    ASSERT_FALSE(main_window.isEmpty()) << shell.Errors().toStdString();
    ASSERT_TRUE(
        pages.Evaluate("index.html", "localStorage.setItem('kept', '" + value + "'); true").toBool())
        << "the page did not take the value";
    ASSERT_TRUE(WaitUntil([&] { return LocalStorageOnDisk(folder, value.toLatin1()); }));
    pages.Evaluate("index.html", QString(dialog_kind.opening_script) + "; true");
    ASSERT_FALSE(shell.WaitForOtherWindow(*x, main_window).isEmpty()) << "no dialog";

    QElapsedTimer ending;
    ending.start();
    switch (end.kind) {
      case EndKind::kSigterm:
        SignalProcess(shell.pid(), SIGTERM);
        break;
      case EndKind::kSighup:
        SignalProcess(shell.pid(), SIGHUP);
        break;
      case EndKind::kDisplayGone:
        x.reset();
        break;
      case EndKind::kWindowManagerClose:
        x->Run("wmctrl", {"-i", "-c", main_window});
        break;
    }
    ASSERT_TRUE(shell.WaitForExit(15000));
    // When the display goes while the dialog's callback cannot be left, the
    // end waits for the engine's own write of what pages stored.
    EXPECT_LT(ending.elapsed(), end.kind == EndKind::kDisplayGone ? 9000 : 5000);
    const QString errors = ShellErrors(shell.Errors());
    switch (end.kind) {
      case EndKind::kSigterm:
      case EndKind::kSighup:
        EXPECT_FALSE(shell.ExitedNormally());
        EXPECT_EQ(shell.ExitCode(), end.kind == EndKind::kSigterm ? SIGTERM : SIGHUP);
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        break;
      case EndKind::kDisplayGone:
        EXPECT_TRUE(shell.ExitedNormally());
        EXPECT_EQ(shell.ExitCode(), 1);
        // One line says it, whichever part of the shell found the break
        // first, and nothing else is said.
        EXPECT_TRUE(errors.startsWith("The X11 connection broke") && !errors.contains('\n'))
            << errors.toStdString();
        x.emplace();
        ASSERT_TRUE(x->IsRunning());
        break;
      case EndKind::kWindowManagerClose:
        EXPECT_TRUE(shell.ExitedNormally());
        EXPECT_EQ(shell.ExitCode(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
        break;
    }
  }
  // No part file of the download is left beside the proposed name.
  EXPECT_EQ(QDir(folder.home() + "/Downloads")
                .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());

  ShellProcess again(folder, x->display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << again.Errors().toStdString();
  EXPECT_EQ(pages.Evaluate("index.html", "localStorage.getItem('kept')").toString(), value);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogEndTest,
                         testing::Combine(testing::ValuesIn(kDialogs), testing::ValuesIn(kEnds)),
                         [](const testing::TestParamInfo<std::tuple<DialogKind, EndWay>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// What the user answers in a page's dialog, with real keys, is what the page
// gets.
TEST(PageDialogsTest, TheUsersAnswersReachThePage) {
  const struct {
    const char* note;
    const char* asking;  // a script whose answer goes to window.answer
    const char* typed;   // typed over the dialog's field first, if any
    const char* key;
    const char* answer;  // window.answer afterwards, as JSON
  } cases[] = {
      {"alert, Enter", "(alert('a'), 'seen')", nullptr, "Return", R"("seen")"},
      {"confirm, Enter", "confirm('c')", nullptr, "Return", "true"},
      {"confirm, Escape", "confirm('c')", nullptr, "Escape", "false"},
      {"prompt, typed and Enter", "prompt('p', 'x')", "typed answer", "Return",
       R"("typed answer")"},
      {"prompt, Escape", "prompt('p', 'x')", nullptr, "Escape", "null"},
      {"file chooser, a typed file and Enter", "undefined", "PICKED", "Return", R"("picked.txt")"},
  };
  ShellOnDisplay started(R"(<html><body><input id=chooser type=file><script>
document.getElementById('chooser').onchange = (event) => {
  window.answer = JSON.stringify(event.target.files[0].name);
};
</script></body></html>)");
  ASSERT_TRUE(started.ready()) << started.Errors();
  const QString picked = started.folder.home() + "/picked.txt";
  started.folder.WriteFile("home/picked.txt", "chosen");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    started.pages.Evaluate("index.html", "window.answer = undefined; true");
    const QString asking =
        QString(c.asking) == "undefined"
            ? "document.getElementById('chooser').click()"
            : QString("setTimeout(() => { window.answer = JSON.stringify(%1); })").arg(c.asking);
    started.pages.Evaluate("index.html", asking + "; true");
    const QString dialog = started.shell.WaitForOtherWindow(started.x, started.main_window);
    ASSERT_FALSE(dialog.isEmpty());
    if (c.typed) {
      started.x.PressKeyIn(dialog, "ctrl+a");
      started.x.Run("xdotool",
                    {"type", "--delay", "20", QString(c.typed) == "PICKED" ? picked : c.typed});
    }
    started.x.PressKeyIn(dialog, c.key);
    EXPECT_TRUE(
        started.pages.WaitFor("index.html", QString("window.answer === '%1'").arg(c.answer)))
        << started.pages.Evaluate("index.html", "String(window.answer)").toString().toStdString();
    EXPECT_TRUE(started.shell.IsRunning());
  }
}

// A page that opens alert after alert: each Alt+F4 the user presses closes the
// dialog in front, and by the third the page's dialogs are refused and the
// key reaches the main window, which ends the shell with 0.
TEST(PageDialogsTest, AlertAfterAlertEndsWithThreeAltF4) {
  ShellOnDisplay started("<html><body>trap</body></html>");
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.pages.Evaluate("index.html", "setTimeout(() => { for (;;) alert('again'); }); true");

  // Each press on a dialog closes it, six at most for a shell that keeps
  // showing them; then the press finds no dialog and goes to the main window.
  int dialogs_closed = 0;
  QString dialog;
  while (dialogs_closed < 6 && !(dialog = started.shell.WaitForOtherWindow(
                                     started.x, started.main_window, std::chrono::seconds(3)))
                                    .isEmpty()) {
    started.x.PressKeyIn(dialog, "alt+F4");
    ++dialogs_closed;
    ASSERT_TRUE(WaitUntil([&] {
      return !started.shell.OtherWindows(started.x, {}).contains(dialog);
    })) << "Alt+F4 left dialog "
        << dialogs_closed;
  }
  started.x.PressKeyIn(started.main_window, "alt+F4");
  EXPECT_EQ(dialogs_closed, 2);
  // The refused dialogs leave the page's script running for ever: the end
  // waits a few seconds for what it stored.
  ASSERT_TRUE(started.shell.WaitForExit(10000))
      << "still running after " << dialogs_closed << " dialogs and the main window's Alt+F4";
  EXPECT_TRUE(started.shell.ExitedNormally());
  EXPECT_EQ(started.shell.ExitCode(), 0);
}

// After two window-manager closes in a row the page's message boxes are
// refused, never its file chooser, which opens in the user's home (not the
// program's folder) and then where the user last chose from; the shell's own
// load of the start page (BackIndex) gives the page its message boxes back.
TEST(PageDialogsTest, RefusedMessageBoxesLeaveTheChooserAndComeBackWithBackIndex) {
  ShellOnDisplay started(R"(<html><body><input id=chooser type=file><script>
window.log = [];
document.getElementById('chooser').onchange = (event) => {
  const file = event.target.files[0];
  // Cleared, so that choosing the same file again is a change too.
  event.target.value = '';
  file.text().then(text => log.push(file.name + ' ' + text));
};
</script></body></html>)");
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.folder.WriteFile("home/pick.txt", "from home");
  started.folder.WriteFile("pick.txt", "from the program's folder");
  started.folder.WriteFile("home/docs/again.txt", "from docs");
  XSession& x = started.x;
  const auto dialog_after = [&](const char* script) {
    started.pages.Evaluate("index.html", QString(script) + "; true");
    return started.shell.WaitForOtherWindow(x, started.main_window);
  };
  const auto choose = [&](const QString& typed) {
    const QString chooser = dialog_after("document.getElementById('chooser').click()");
    if (chooser.isEmpty()) return false;
    x.PressKeyIn(chooser, "ctrl+a");
    x.Run("xdotool", {"type", "--delay", "20", typed});
    x.PressKeyIn(chooser, "Return");
    return true;
  };

  started.pages.Evaluate("index.html",
                         "setTimeout(() => {"
                         " alert('first'); alert('second');"
                         " log.push('confirm ' + confirm('third')); }); true");
  for (int close = 0; close < 2; ++close) {
    const QString dialog = started.shell.WaitForOtherWindow(x, started.main_window);
    ASSERT_FALSE(dialog.isEmpty()) << "close " << close;
    x.PressKeyIn(dialog, "alt+F4");
    ASSERT_TRUE(WaitUntil([&] { return !started.shell.OtherWindows(x, {}).contains(dialog); }));
  }
  // The third was answered at once, without being shown.
  EXPECT_TRUE(started.pages.WaitFor("index.html", "log.join() === 'confirm false'"));
  EXPECT_EQ(started.shell.OtherWindows(x, {started.main_window}), QStringList());

  // A name typed alone is looked up where the chooser opened.
  ASSERT_TRUE(choose("pick.txt")) << "the file chooser was refused";
  EXPECT_TRUE(started.pages.WaitFor("index.html", "log[1] === 'pick.txt from home'"))
      << started.pages.Evaluate("index.html", "log.join()").toString().toStdString();
  ASSERT_TRUE(choose(started.folder.home() + "/docs/again.txt"));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "log[2] === 'again.txt from docs'"));
  ASSERT_TRUE(choose("again.txt"));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "log[3] === 'again.txt from docs'"))
      << started.pages.Evaluate("index.html", "log.join()").toString().toStdString();

  started.pages.Evaluate("index.html", "cef.korvo.BackIndex(); true");
  ASSERT_TRUE(started.pages.WaitFor("index.html",
                                    "document.readyState === 'complete' && "
                                    "window.log && log.length === 0"));
  const QString shown = dialog_after("setTimeout(() => { alert('back'); window.back = true; })");
  ASSERT_FALSE(shown.isEmpty()) << "still refused after BackIndex";
  x.PressKeyIn(shown, "Return");
  EXPECT_TRUE(started.pages.WaitFor("index.html", "window.back === true"));
}

// The page's dialog is titled like the window it belongs to, not with the
// page's address (which shows where the program is installed), and sits
// over the middle of that window, frame included.
TEST(PageDialogsTest, AlertIsTitledAndCentredLikeItsWindow) {
  ShellOnDisplay started("<html><body>centred</body></html>");
  ASSERT_TRUE(started.ready()) << started.Errors();
  const XSession& x = started.x;
  started.pages.Evaluate("index.html", "setTimeout(() => alert('hello')); true");
  const QString dialog = started.shell.WaitForOtherWindow(x, started.main_window);
  ASSERT_FALSE(dialog.isEmpty());

  EXPECT_EQ(x.Run("xdotool", {"getwindowname", dialog}), "Merovan");
  const QRect main_rect = OuterRect(x, started.main_window);
  QRect outer;
  // The window manager frames the dialog just after mapping it, and the
  // dialog is centred again by its frame.
  WaitUntil([&] {
    outer = OuterRect(x, dialog);
    return outer != ClientRect(x, dialog) &&
           std::abs(outer.center().y() - main_rect.center().y()) <= 1;
  });
  EXPECT_LE(std::abs(outer.center().x() - main_rect.center().x()), 1)
      << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
  EXPECT_LE(std::abs(outer.center().y() - main_rect.center().y()), 1)
      << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();

  // Enter answers it, and the page goes on.
  x.PressKeyIn(dialog, "Return");
  EXPECT_TRUE(WaitUntil([&] {
    return started.shell.WaitForOtherWindow(x, started.main_window, std::chrono::milliseconds(1))
        .isEmpty();
  }));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "true"));
  EXPECT_TRUE(started.shell.IsRunning());
}

// While the save dialog is open the pages go on: their timers run, their
// requests reach the network, and DevTools answers.
TEST(PageDialogsTest, PagesRunWhileTheSaveDialogIsOpen) {
  LoopbackHttpServer server;
  server.Serve("/report.bin", SlowDownload("report.bin"));
  server.Serve("/ping", HttpReply(200, "text/plain", "pong"));
  ShellOnDisplay started(DialogsPage(server));
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.pages.Evaluate("index.html", "document.getElementById('download').click(); true");
  const QString dialog = started.shell.WaitForOtherWindow(started.x, started.main_window);
  ASSERT_FALSE(dialog.isEmpty());

  started.pages.Evaluate("index.html", QString(R"(window.ticks = 0;
setInterval(() => { ++ticks; const ping = new XMLHttpRequest();
  ping.open('GET', '%1'); ping.send(); }, 200); true)")
                                           .arg(server.Url("/ping").toString()));
  // Fifteen ticks of 200 ms, each with its request, however busy the machine.
  EXPECT_TRUE(
      WaitUntil([&] { return server.RequestCount("/ping") >= 15; }, std::chrono::seconds(30)))
      << server.RequestCount("/ping") << " requests";
  EXPECT_GE(started.pages.Evaluate("index.html", "ticks").toInt(), 15);
  EXPECT_EQ(started.shell.WaitForOtherWindow(started.x, started.main_window), dialog)
      << "the dialog went";

  // Escape cancels the download: nothing is left in the folder.
  started.x.PressKeyIn(dialog, "Escape");
  EXPECT_TRUE(WaitUntil([&] {
    return QDir(started.folder.home() + "/Downloads")
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
        .isEmpty();
  }));
  EXPECT_TRUE(started.shell.IsRunning());
}
