// The built shell on the desktops users run: the same user's path on each
// window manager (GNOME's on X11 and as a Wayland session, openbox), and the
// cage kiosk compositor.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "support/about_box.h"
#include "support/desktop_user.h"
#include "support/devtools_client.h"
#include "support/process_signals.h"
#include "support/reserved_port.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

const char kStartPage[] = R"(<html><body><p>desktop</p><script>
window.seen = [];
addEventListener('keydown', e => {
  seen.push(e.key);
  if (e.key === 'p')
    cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Desk Popup');
});
</script></body></html>)";

class DesktopTest : public testing::TestWithParam<Desktop> {};

}  // namespace

// The main window covers the work area from the origin, a key reaches the
// page, the popup opens centred over the main window and owned by it, and
// korvo --about opens the About box, which Enter closes.
TEST_P(DesktopTest, MainWindowKeysPopupAndAboutBox) {
  XSession x(GetParam());
  ASSERT_TRUE(x.IsRunning()) << NameOf(GetParam()) << " did not start";
  ShellFolder folder(KORVO_EXECUTABLE, kStartPage);
  folder.WriteFile("webapp/popup.html", "<html><body>popup</body></html>");
  ShellPages pages(folder);
  ShellProcess shell(folder, x.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << shell.Errors().toStdString();
  const QString main_window = x.WaitForWindow("^Merovan$");
  ASSERT_FALSE(main_window.isEmpty());

  const QRect work_area = x.windows().WorkArea();
  ASSERT_TRUE(work_area.isValid());
  EXPECT_TRUE(WaitUntil([&] {
    return ClientRect(x, main_window) == QRect(QPoint(0, 0), work_area.size());
  })) << ClientRect(x, main_window).width()
      << "x" << ClientRect(x, main_window).height();

  x.PressKeyIn(main_window, "a");
  EXPECT_TRUE(pages.WaitFor("index.html", "seen.join() === 'a'"));

  x.Run("xdotool", {"key", "p"});
  const QString popup = x.WaitForWindow("^Desk Popup$");
  ASSERT_FALSE(popup.isEmpty());
  EXPECT_TRUE(WaitUntil([&] {
    return x.Property(popup, "WM_TRANSIENT_FOR")
        .contains(QString::number(main_window.toULongLong(), 16));
  }));
  QRect outer;
  EXPECT_TRUE(WaitUntil([&] {
    outer = OuterRect(x, popup);
    return outer.size() == QSize(640, 480) &&
           (outer.center() - ClientRect(x, main_window).center()).manhattanLength() <= 2;
  })) << outer.x()
      << "," << outer.y() << " " << outer.width() << "x" << outer.height();

  ShellProcess about_request(folder, x.display(), {"--about"});
  ASSERT_TRUE(about_request.WaitForExit());
  EXPECT_EQ(about_request.ExitCode(), 0);
  const QString about = WaitForAboutBox(x);
  ASSERT_FALSE(about.isEmpty());
  EXPECT_TRUE(CloseAboutBoxWithEnter(x, about));
  EXPECT_TRUE(shell.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopTest,
                         testing::Values(Desktop::kOpenbox, Desktop::kMetacity,
                                         Desktop::kMutterWayland),
                         [](const testing::TestParamInfo<Desktop>& info) {
                           return std::string(NameOf(info.param));
                         });

// A kiosk: cage runs the shell as its one application, as a normal user, on
// a headless output. The start page loads and fills the output.
TEST(KioskTest, CageShowsTheStartPageOverTheWholeOutput) {
  DesktopUser user(DesktopUser::Rights::kUnprivileged);
  ASSERT_TRUE(user.IsReady());
  const quint16 devtools_port = ReservePort();
  QProcessEnvironment environment;
  environment.insert("WLR_BACKENDS", "headless");
  environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
  environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString::number(devtools_port));
  QProcess cage;
  // Its own process group, so that the shell ends with it.
  cage.setChildProcessModifier([] { setsid(); });
  user.Start(cage, {"cage", "--", KORVO_EXECUTABLE}, qEnvironmentVariable("PATH").split(':'),
             QString(), environment);
  ASSERT_TRUE(cage.waitForStarted(10000))
      << "cage did not start: " << cage.errorString().toStdString();
  // Its group outlives it for as long as the shell does.
  const qint64 group = cage.processId();
  const QString start_page = ShellPages::AppPageUrl("index.html");
  EXPECT_TRUE(WaitUntil(
      [&] {
        return EvaluateInPage(devtools_port, start_page,
                              "document.readyState === 'complete' && screen.width > 0 && "
                              "innerWidth === screen.width && innerHeight === screen.height")
            .toBool();
      },
      std::chrono::seconds(60)))
      << cage.readAllStandardError().toStdString();
  EXPECT_EQ(cage.state(), QProcess::Running);
  SignalRunningGroup(cage, SIGTERM);
  if (!cage.waitForFinished(10000)) SignalRunningGroup(cage, SIGKILL);
  cage.waitForFinished(5000);
  SignalProcessGroup(group, SIGKILL);
}
