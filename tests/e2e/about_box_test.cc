// The About box from the main window's menu and from the desktop entry's
// About action (korvo --about): the built shell under Xvfb with a window
// manager.
#include "support/about_box.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "support/process_signals.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// Owned by the main window as a modal dialog is: transient for it, out of
// the task bar, its whole frame centred over the main window (1280x800 at the
// origin).
void ExpectOwnedAndCentred(const XSession& x, const QString& about, const QString& main_window) {
  EXPECT_TRUE(WaitUntil([&] {
    return x.Property(about, "WM_TRANSIENT_FOR")
        .contains(QString::number(main_window.toULongLong(), 16));
  }));
  EXPECT_TRUE(x.Property(about, "_NET_WM_STATE").contains("SKIP_TASKBAR"));
  QRect outer;
  EXPECT_TRUE(WaitUntil([&] {
    outer = OuterRect(x, about);
    return outer != ClientRect(x, about) && std::abs(outer.center().x() - 640) <= 1 &&
           std::abs(outer.center().y() - 400) <= 1;
  })) << outer.x()
      << "," << outer.y() << " " << outer.width() << "x" << outer.height();
}

// Enter closes the box; the main window and the program go on.
void CloseWithEnter(const XSession& x, const QString& about, const QString& main_window,
                    ShellProcess& shell) {
  EXPECT_TRUE(CloseAboutBoxWithEnter(x, about));
  EXPECT_TRUE(
      WaitUntil([&] { return x.windows().Named("^Merovan$") == QStringList{main_window}; }));
  EXPECT_TRUE(shell.IsRunning());
}

class AboutBoxTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()); }

  XSession x_;
};

}  // namespace

// Alt+Space opens the window menu; its About entry opens the modal About box,
// owned by the main window and centred over it, which shows its text in a
// CJK font and closes with OK.
TEST_F(AboutBoxTest, OpensFromTheWindowMenuAndClosesWithOk) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  const QString main_window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(main_window.isEmpty());

  x_.PressKeyIn(main_window, "alt+space");
  // The About entry's access key.
  QString about;
  ASSERT_TRUE(WaitUntil([&] {
    x_.Run("xdotool", {"key", "a"});
    about = AboutBoxes(x_);
    return !about.isEmpty();
  }));
  ExpectOwnedAndCentred(x_, about, main_window);

  const QTemporaryDir screenshots;
  const QString screenshot = screenshots.path() + "/about.png";
  x_.Run("import", {"-window", about, screenshot});
  const QImage image(screenshot);
  ASSERT_FALSE(image.isNull());
  // Text was drawn: the box is not one flat colour.
  int dark_pixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int xpos = 0; xpos < image.width(); ++xpos)
      if (qGray(image.pixel(xpos, y)) < 96) ++dark_pixels;
  EXPECT_GT(dark_pixels, 50);
  EXPECT_FALSE(UserCanResize(x_, about));

  CloseWithEnter(x_, about, main_window, shell);
}

// korvo --about while the shell runs: the second start hands the About
// command to the running shell and ends with 0; asked again while the box is
// open but out of sight, the one box comes back to the front.
TEST_F(AboutBoxTest, AboutActionOpensTheBoxInTheRunningShell) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  const QString main_window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(main_window.isEmpty());

  ShellProcess first_request(folder, x_.display(), {"--about"});
  ASSERT_TRUE(first_request.WaitForExit());
  EXPECT_EQ(first_request.ExitCode(), 0);
  const QString about = WaitForAboutBox(x_);
  ASSERT_FALSE(about.isEmpty());
  ExpectOwnedAndCentred(x_, about, main_window);

  // Put out of sight, as when the user turned to another program.
  // (xdotool's --sync returns before the window manager has hidden it.)
  ASSERT_TRUE(Minimize(x_, about));
  ASSERT_TRUE(WaitUntil([&] { return AboutBoxes(x_).isEmpty(); }));
  ShellProcess second_request(folder, x_.display(), {"--about"});
  ASSERT_TRUE(second_request.WaitForExit());
  EXPECT_EQ(second_request.ExitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return x_.Run("xdotool", {"getactivewindow"}) == about; }));
  EXPECT_EQ(AboutBoxes(x_), about);

  CloseWithEnter(x_, about, main_window, shell);
}

// korvo --about with no shell running starts the shell and opens the box
// over its main window.
TEST_F(AboutBoxTest, AboutActionStartsTheShellWithTheBox) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display(), {"--about"});
  const QString about = WaitForAboutBox(x_);
  ASSERT_FALSE(about.isEmpty()) << shell.Errors().toStdString();
  const QString main_window = shell.LoadedMainWindow(x_);
  ExpectOwnedAndCentred(x_, about, main_window);
  CloseWithEnter(x_, about, main_window, shell);
}

// While the About box is open: Escape answers it, as a modal dialog's key,
// and the shell goes on; SIGTERM ends the shell by the signal and the window
// manager's close of the main window with 0, at once and saying nothing, as
// without the box.
TEST_F(AboutBoxTest, EscapeAnswersItAndTheShellEndsAsWithoutIt) {
  enum class Way { kEscape, kSigterm, kMainWindowClose };
  const struct {
    const char* note;
    Way way;
  } cases[] = {
      {"Escape", Way::kEscape},
      {"SIGTERM", Way::kSigterm},
      {"the main window's close", Way::kMainWindowClose},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
    ShellProcess shell(folder, x_.display(), {"--about"});
    const QString about = WaitForAboutBox(x_);
    ASSERT_FALSE(about.isEmpty()) << shell.Errors().toStdString();
    const QString main_window = shell.LoadedMainWindow(x_);
    ASSERT_FALSE(main_window.isEmpty());
    switch (c.way) {
      case Way::kEscape:
        x_.PressKeyIn(about, "Escape");
        EXPECT_TRUE(WaitUntil([&] { return AboutBoxes(x_).isEmpty(); }));
        // The shell still answers: the box opens again.
        ASSERT_TRUE(ShellProcess(folder, x_.display(), {"--about"}).WaitForExit());
        EXPECT_FALSE(WaitForAboutBox(x_).isEmpty());
        EXPECT_TRUE(shell.IsRunning());
        continue;
      case Way::kSigterm:
        SignalProcess(shell.pid(), SIGTERM);
        break;
      case Way::kMainWindowClose:
        x_.Run("wmctrl", {"-i", "-c", main_window});
        break;
    }
    ASSERT_TRUE(shell.WaitForExit(5000));
    if (c.way == Way::kSigterm) {
      EXPECT_FALSE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), SIGTERM);
    } else {
      EXPECT_TRUE(shell.ExitedNormally());
      EXPECT_EQ(shell.ExitCode(), 0);
    }
    EXPECT_EQ(shell.Errors(), QString());
  }
}

// Any client on the display can send the main window client messages: only
// the About command, as the second start sends it, is acted on. Nothing else
// closes, hides or resizes the window or opens the box.
TEST_F(AboutBoxTest, OtherMessagesFromOtherClientsAreIgnored) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellProcess shell(folder, x_.display());
  const QString main_window = shell.LoadedMainWindow(x_);
  ASSERT_FALSE(main_window.isEmpty());
  const auto send = [&](const QString& target, const QStringList& message) {
    QProcess client;
    client.setProcessEnvironment([&] {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("DISPLAY", x_.display());
      return environment;
    }());
    client.start(KORVO_X_TEST_CLIENT, QStringList{"message", target} + message);
    return client.waitForFinished(10000) && client.exitCode() == 0;
  };
  const QString type = "_KORVO_POSTED_MESSAGE";
  struct Case {
    const char* what;
    QStringList message;  // format, type, five values
  };
  const Case cases[] = {
      {"WM_CLOSE", {"32", type, "0x10", "0", "0", "0", "0"}},
      {"system close", {"32", type, "0x112", "0xF060", "0", "0", "0"}},
      {"system minimise", {"32", type, "0x112", "0xF020", "0", "0", "0"}},
      {"a command beside About", {"32", type, "0x112", "0x11", "0", "0", "0"}},
      {"all bits", {"32", type, "0xFFFFFFFF", "0xFFFFFFFF", "0xFFFFFFFF", "0xFFFFFFFF", "0"}},
      {"About in 8-bit values", {"8", type, "0x112", "0x10", "0", "0", "0"}},
      {"About in 16-bit values", {"16", type, "0x112", "0x10", "0", "0", "0"}},
      {"WM_SIZE", {"32", type, "0x5", "0", "0", "0", "0"}},
      {"About under another type", {"32", "WM_PROTOCOLS", "0x112", "0x10", "0", "0", "0"}},
  };
  for (const Case& hostile : cases) {
    EXPECT_TRUE(send(main_window, hostile.message)) << hostile.what;
  }

  // A message the shell takes, sent last: once it has opened the box, every
  // earlier one has been handled.
  ASSERT_TRUE(send(main_window, {"32", type, "0x112", "0x10", "0", "0", "0"}));
  const QString about = WaitForAboutBox(x_);
  ASSERT_FALSE(about.isEmpty());
  EXPECT_EQ(AboutBoxes(x_), about);
  EXPECT_TRUE(shell.IsRunning());
  EXPECT_EQ(ClientRect(x_, main_window), QRect(0, 0, 1280, 800));
  EXPECT_TRUE(x_.Property(main_window, "WM_STATE").contains("Normal"));
  CloseWithEnter(x_, about, main_window, shell);
}
