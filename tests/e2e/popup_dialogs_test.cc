// The popup goes while its page's dialog is open, in every way it can go, in
// the built shell under Xvfb with openbox: the popup and its dialog go at
// once, the dialog is answered as cancelled (a download asked for there
// leaves nothing behind), the main page hears the close as it always does,
// and the program goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <functional>

#include "support/loopback_http_server.h"
#include "support/process_signals.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

const char kStartPage[] = R"(<html><body><script>
window.closes = [];
function OnCloseEvent(code, text) { closes.push(code + ' [' + text + ']'); }
function openPopup(name) {
  cef.korvo.PopWindow(640, 480, new URL('popup.html?' + name, location.href).href, name);
}
</script></body></html>)";

// A file input, a download link and a question before the page is left.
QString PopupPage(const LoopbackHttpServer& server) {
  return QString(R"(<html><body><input id=chooser type=file>
<a id=download href="%1">report.bin</a><script>
window.OnBeforeDownload = () => {};
window.OnDownloadUpdated = () => {};
window.OnDownloadComplete = () => {};
function askBeforeLeaving() {
  onbeforeunload = e => { e.preventDefault(); e.returnValue = 'stay'; };
  setTimeout(() => location.href = 'left.html');
}
</script></body></html>)")
      .arg(server.Url("/report.bin").toString());
}

struct DialogKind {
  const char* name;
  // Run in the popup page with a user gesture; it opens the dialog.
  const char* opening_script;
  // Qt's title for the dialog (zh-CN); null: the title of its window.
  const char* own_title;
};

// The message boxes hold the pages' scripts until they are answered: the main
// page can do nothing meanwhile.
const DialogKind kAlert{"Alert", "setTimeout(() => alert('a'))", nullptr};
const DialogKind kConfirm{"Confirm", "setTimeout(() => confirm('c'))", nullptr};
const DialogKind kPrompt{"Prompt", "setTimeout(() => prompt('p', 'x'))", nullptr};
const DialogKind kBeforeUnload{"BeforeUnload", "askBeforeLeaving()", nullptr};
const DialogKind kFileChooser{"FileChooser", "document.getElementById('chooser').click()", "打开"};
const DialogKind kPrint{"Print", "setTimeout(() => print())", "打印"};
const DialogKind kSave{"SaveDialog", "document.getElementById('download').click()", "另存为"};

enum class Way { kWindowManagerClose, kMainPageClose, kReplaced };

struct WayCase {
  const char* name;
  Way way;
  std::vector<DialogKind> dialogs;
};

void PrintTo(const WayCase& way, std::ostream* out) { *out << way.name; }

// The built shell on a display of its own, its start page loaded.
class PopupShell {
 public:
  PopupShell()
      : folder_(KORVO_EXECUTABLE, kStartPage),
        pages_(folder_),
        shell_(folder_, x_.display(), Start()),
        main_window_(shell_.LoadedMainWindow(x_)) {
    server_.Serve("/report.bin", SlowDownload("report.bin"));
    folder_.WriteFile("webapp/popup.html", PopupPage(server_).toUtf8());
    folder_.WriteFile("webapp/left.html", "<html><body>left</body></html>");
  }

  bool ready() const { return x_.IsRunning() && !main_window_.isEmpty(); }

  // Opens a popup named name from the main page; its window, once its page
  // has loaded.
  QString OpenPopup(const QString& name) {
    pages_.Evaluate("index.html", "openPopup('" + name + "'); true");
    const QString popup = x_.WaitForWindow("^" + name + "$");
    pages_.WaitFor("popup.html?" + name, "document.readyState === 'complete'");
    return popup;
  }

  // Opens the dialog in the popup's page; its window, empty when none came.
  QString OpenDialog(const QString& popup_name, const QString& popup, const DialogKind& dialog) {
    return WindowOpenedBy(popup, [&] {
      pages_.Evaluate("popup.html?" + popup_name, QString(dialog.opening_script) + "; true");
    });
  }

  // Clicks the popup page's file input as the user does; the file chooser's
  // window, empty when none came.
  QString ClickFileInput(const QString& popup_name, const QString& popup) {
    const QStringList centre =
        pages_
            .Evaluate("popup.html?" + popup_name,
                      "const r = document.getElementById('chooser').getBoundingClientRect();"
                      "Math.round(r.x + r.width / 2) + ' ' + Math.round(r.y + r.height / 2)")
            .toString()
            .split(' ');
    if (centre.size() != 2) return QString();
    return WindowOpenedBy(popup, [&] {
      x_.Run("xdotool", {"windowactivate", "--sync", popup});
      x_.Run("xdotool", {"mousemove", "--window", popup, centre[0], centre[1], "click", "1"});
    });
  }

  // The shell's window that the action opens besides those it has; empty
  // when none came.
  QString WindowOpenedBy(const QString& popup, const std::function<void()>& action) {
    const QStringList before = shell_.OtherWindows(x_, {main_window_, popup});
    action();
    QString opened;
    WaitUntil([&] {
      for (const QString& window : shell_.OtherWindows(x_, {main_window_, popup}))
        if (!before.contains(window)) opened = window;
      return !opened.isEmpty();
    });
    return opened;
  }

  bool Shows(const QString& window) const { return shell_.OtherWindows(x_, {}).contains(window); }

  QStringList DownloadsLeft() const {
    return QDir(folder_.home() + "/Downloads")
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  XSession& x() { return x_; }
  ShellPages& pages() { return pages_; }
  ShellProcess& shell() { return shell_; }

 private:
  ShellStart Start() const {
    ShellStart start;
    start.arguments = pages_.arguments();
    // No printer is ever reached: the print dialog offers only a file.
    start.environment = {{"CUPS_SERVER", folder_.path() + "/no-cups-here"}};
    return start;
  }

  XSession x_;
  LoopbackHttpServer server_;
  ShellFolder folder_;
  ShellPages pages_;
  ShellProcess shell_;
  const QString main_window_;
};

class PopupGoesTest : public testing::TestWithParam<WayCase> {};

}  // namespace

// One shell, a fresh popup for each kind of dialog, which goes the case's way
// while the dialog is open.
TEST_P(PopupGoesTest, TakesItsDialogAlongAndTheProgramGoesOn) {
  const WayCase& way = GetParam();
  PopupShell shell;
  ASSERT_TRUE(shell.ready());
  QStringList expected_closes;
  for (const DialogKind& dialog : way.dialogs) {
    SCOPED_TRACE(dialog.name);
    const QString name = QString("Popup%1").arg(dialog.name);
    const QString popup = shell.OpenPopup(name);
    ASSERT_FALSE(popup.isEmpty());
    const QString dialog_window = shell.OpenDialog(name, popup, dialog);
    ASSERT_FALSE(dialog_window.isEmpty()) << "no dialog";
    // A message box carries its window's title; the others say what they
    // are for, in the app's language.
    EXPECT_EQ(shell.x().Property(dialog_window, "_NET_WM_NAME"),
              QString("_NET_WM_NAME(UTF8_STRING) = \"%1\"")
                  .arg(dialog.own_title ? dialog.own_title : name.toUtf8().constData()));

    switch (way.way) {
      case Way::kWindowManagerClose:
        shell.x().Run("wmctrl", {"-i", "-c", popup});
        expected_closes << "0 []";
        break;
      case Way::kMainPageClose:
        shell.pages().Evaluate("index.html", "cef.korvo.Close(4, 'main'); true");
        expected_closes << "4 [main]";
        break;
      case Way::kReplaced:
        ASSERT_FALSE(shell.OpenPopup(name + "Next").isEmpty());
        break;
    }
    EXPECT_TRUE(WaitUntil([&] { return !shell.Shows(popup) && !shell.Shows(dialog_window); }))
        << "popup shown " << shell.Shows(popup) << ", dialog shown " << shell.Shows(dialog_window);
    ASSERT_TRUE(shell.shell().IsRunning()) << shell.shell().Errors().toStdString();
    // The main page answers and heard each close once.
    EXPECT_TRUE(shell.pages().WaitFor(
        "index.html", QString("closes.join() === '%1'").arg(expected_closes.join(','))))
        << shell.pages().Evaluate("index.html", "closes.join()").toString().toStdString();
    // Not only hidden: the popup's window is gone from the display.
    EXPECT_TRUE(WaitUntil([&] { return shell.x().windows().ClientRect(popup).isEmpty(); }));
    // The download asked for in the save dialog is cancelled with its part
    // file.
    EXPECT_TRUE(WaitUntil([&] { return shell.DownloadsLeft().isEmpty(); }))
        << shell.DownloadsLeft().join(' ').toStdString();
  }
  // The next popup still opens and answers.
  const QString last = shell.OpenPopup("Last");
  ASSERT_FALSE(last.isEmpty());
  EXPECT_TRUE(shell.pages().WaitFor("popup.html?Last", "typeof cef === 'object'"));
  EXPECT_TRUE(shell.shell().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PopupGoesTest,
    testing::Values(
        // The window manager's close reaches the popup under every dialog.
        WayCase{"WindowManagerClose",
                Way::kWindowManagerClose,
                {kAlert, kConfirm, kPrompt, kBeforeUnload, kFileChooser, kPrint, kSave}},
        // The main page acts only while the popup's dialog leaves scripts
        // running.
        WayCase{"MainPageClose", Way::kMainPageClose, {kFileChooser, kPrint, kSave}},
        WayCase{"Replaced", Way::kReplaced, {kFileChooser, kPrint, kSave}}),
    [](const testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

// The popup goes by the window manager's close with its file chooser open (the
// user clicked the file input) and an alert shown over it, or after that
// alert was answered: every dialog still open goes with it, the main page
// hears the close once, and the next popup opens and answers.
TEST(PopupNestedDialogsTest, GoWithThePopup) {
  const struct {
    const char* name;
    bool alert_answered_first;
  } cases[] = {
      {"AlertOverChooser", false},
      {"AlertAnswered", true},
  };
  PopupShell shell;
  ASSERT_TRUE(shell.ready());
  QStringList expected_closes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString popup = shell.OpenPopup(c.name);
    ASSERT_FALSE(popup.isEmpty());
    const QString chooser = shell.ClickFileInput(c.name, popup);
    ASSERT_FALSE(chooser.isEmpty()) << "no file chooser";
    EXPECT_EQ(shell.x().Property(chooser, "_NET_WM_NAME"), R"(_NET_WM_NAME(UTF8_STRING) = "打开")");
    // The page's scripts run while the chooser is open.
    const QString alert =
        shell.OpenDialog(c.name, popup, {"Alert", "setTimeout(() => alert('over'))", nullptr});
    ASSERT_FALSE(alert.isEmpty()) << "no alert over the chooser";
    EXPECT_EQ(shell.x().Property(alert, "_NET_WM_NAME"),
              QString("_NET_WM_NAME(UTF8_STRING) = \"%1\"").arg(c.name));
    if (c.alert_answered_first) {
      shell.x().PressKeyIn(alert, "Return");
      ASSERT_TRUE(WaitUntil([&] { return !shell.Shows(alert); }));
      ASSERT_TRUE(shell.Shows(chooser));
    }

    shell.x().Run("wmctrl", {"-i", "-c", popup});
    expected_closes << "0 []";
    EXPECT_TRUE(WaitUntil([&] {
      return !shell.Shows(popup) && !shell.Shows(chooser) && !shell.Shows(alert);
    })) << "popup shown "
        << shell.Shows(popup) << ", chooser shown " << shell.Shows(chooser) << ", alert shown "
        << shell.Shows(alert);
    ASSERT_TRUE(shell.shell().IsRunning()) << shell.shell().Errors().toStdString();
    EXPECT_TRUE(shell.pages().WaitFor(
        "index.html", QString("closes.join() === '%1'").arg(expected_closes.join(','))))
        << shell.pages().Evaluate("index.html", "closes.join()").toString().toStdString();
    // Not only hidden: the popup's window is gone from the display.
    EXPECT_TRUE(WaitUntil([&] { return shell.x().windows().ClientRect(popup).isEmpty(); }));
  }
  const QString last = shell.OpenPopup("Last");
  ASSERT_FALSE(last.isEmpty());
  EXPECT_TRUE(shell.pages().WaitFor("popup.html?Last", "typeof cef === 'object'"));
  EXPECT_TRUE(shell.shell().IsRunning());
}

// The process ends by the signal with a popup's dialog open, and leaves no
// part file of the download asked for there.
TEST(PopupDialogEndTest, SignalEndsWithThePopupsDialogOpen) {
  for (const DialogKind& dialog : {kAlert, kPrint, kSave}) {
    SCOPED_TRACE(dialog.name);
    PopupShell shell;
    ASSERT_TRUE(shell.ready());
    const QString popup = shell.OpenPopup("Ending");
    ASSERT_FALSE(popup.isEmpty());
    ASSERT_FALSE(shell.OpenDialog("Ending", popup, dialog).isEmpty()) << "no dialog";
    SignalProcess(shell.shell().pid(), SIGTERM);
    ASSERT_TRUE(shell.shell().WaitForExit(10000));
    EXPECT_FALSE(shell.shell().ExitedNormally());
    EXPECT_EQ(shell.shell().ExitCode(), SIGTERM);
    EXPECT_EQ(shell.DownloadsLeft(), QStringList());
  }
}
