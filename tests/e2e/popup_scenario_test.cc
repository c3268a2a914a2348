// A page opens the popup, the user closes it, and the page then ends the
// program: the built shell under Xvfb with a window manager.
#include <gtest/gtest.h>

#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using korvo::test::ClientRect;
using korvo::test::OuterRect;
using korvo::test::ShellFolder;
using korvo::test::ShellOnDisplay;
using korvo::test::ShellPages;
using korvo::test::ShellProcess;
using korvo::test::UserCanResize;
using korvo::test::WaitUntil;
using korvo::test::XSession;

namespace {

const char kStartPage[] = R"(<html><body><script>
function OnCloseEvent(code, text) {
  document.title = 'closed ' + code + ' [' + text + ']';
  cef.korvo.CloseWindow();
}
cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'E2E Popup');
</script></body></html>)";

const char kPopupPage[] = R"(<html><body><h1>Popup</h1><script>
window.open(location.href.replace('popup.html', 'second.html'));
</script></body></html>)";

}  // namespace

// The popup opens titled, captioned, 640x480 overall and centred, owned by
// the main window; a new-window request loads in place; the user's close notifies the
// main page, whose CloseWindow ends the program with 0.
TEST(PopupScenarioTest, OpenUseCloseThenEnd) {
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, kStartPage);
  folder.WriteFile("webapp/popup.html", kPopupPage);
  folder.WriteFile("webapp/second.html", "<html><body>second</body></html>");
  ShellProcess shell(folder, x.display());

  // The start page opens the popup once it runs: both windows are settled.
  const QString popup = x.WaitForWindow("^E2E Popup$");
  ASSERT_FALSE(popup.isEmpty()) << shell.Output().toStdString();
  const QString main_window = x.WaitForWindow("^Merovan$");

  // Owned by the main window, yet a normal window with a taskbar button of
  // its own: not a dialog, which window managers keep from being maximised.
  EXPECT_TRUE(WaitUntil([&] {
    return x.Property(popup, "WM_TRANSIENT_FOR")
        .contains(QString::number(main_window.toULongLong(), 16));
  }));
  // Window managers take the first type they know.
  const QString types = x.Property(popup, "_NET_WM_WINDOW_TYPE").section('=', 1).trimmed();
  EXPECT_TRUE(types.startsWith("_NET_WM_WINDOW_TYPE_NORMAL")) << types.toStdString();
  EXPECT_FALSE(x.Property(popup, "_NET_WM_STATE").contains("SKIP_TASKBAR"));
  // The whole window, frame and caption included, centred over the main
  // window (1280x800 at the origin), and fixed in size for the user.
  EXPECT_TRUE(WaitUntil([&] { return OuterRect(x, popup) == QRect(320, 160, 640, 480); }))
      << OuterRect(x, popup).x() << "," << OuterRect(x, popup).y() << " "
      << OuterRect(x, popup).width() << "x" << OuterRect(x, popup).height();
  EXPECT_NE(OuterRect(x, popup), ClientRect(x, popup));
  EXPECT_FALSE(UserCanResize(x, popup));
  // window.open in the popup loads in place: one START line, no new window.
  EXPECT_TRUE(WaitUntil([&] { return shell.Output().contains("OnBeforePopup START"); }));

  x.PressKeyIn(popup, "alt+F4");
  ASSERT_TRUE(shell.WaitForExit());
  EXPECT_TRUE(shell.ExitedNormally());
  EXPECT_EQ(shell.ExitCode(), 0);
  EXPECT_TRUE(shell.Output().contains("OnContextCreated:ffff\n"));
}

// The popup page's own close button (Enter) and the main page's Close take
// the popup window away with its browser; the main page hears each close
// once, with the values Close sent, and the user's close still as (0, '').
// Every key press that opens a popup opens a fresh one.
TEST(PopupScenarioTest, CloseFromEitherPageTakesThePopupAway) {
  ShellOnDisplay started(R"(<html><body><script>
window.closes = [];
function OnCloseEvent(code, text) { closes.push(code + ' [' + text + ']'); }
addEventListener('keydown', e => {
  if (e.key === 'p')
    cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Own Close');
  if (e.key === 'c') cef.korvo.Close(5, 'from main');
});
</script></body></html>)");
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.folder.WriteFile(
      "webapp/popup.html",
      "<html><body><button autofocus onclick=\"cef.korvo.Close(3, 'done')\">Done"
      "</button></body></html>");
  const auto popup_shown = [&] { return !started.x.windows().Named("^Own Close$").isEmpty(); };
  const auto open_popup = [&] {
    started.x.PressKeyIn(started.main_window, "p");
    const QString popup = started.x.WaitForWindow("^Own Close$");
    started.pages.WaitFor("popup.html", "document.activeElement.tagName === 'BUTTON'");
    return popup;
  };

  started.x.PressKeyIn(open_popup(), "Return");
  EXPECT_TRUE(WaitUntil([&] { return !popup_shown(); }));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "closes.join() === '3 [done]'"));

  open_popup();
  started.x.PressKeyIn(started.main_window, "c");
  EXPECT_TRUE(WaitUntil([&] { return !popup_shown(); }));
  EXPECT_TRUE(started.pages.WaitFor("index.html", "closes.join() === '3 [done],5 [from main]'"));

  started.x.PressKeyIn(open_popup(), "alt+F4");
  EXPECT_TRUE(WaitUntil([&] { return !popup_shown(); }));
  // The last close, and none reported twice.
  EXPECT_TRUE(
      started.pages.WaitFor("index.html", "closes.join() === '3 [done],5 [from main],0 []'"))
      << started.pages.Evaluate("index.html", "closes.join()").toString().toStdString();
  EXPECT_TRUE(started.shell.IsRunning());
}

// Popup after popup, each page is laid out at exactly its window's client
// area, in device pixels: none reaches under the frame, whichever comes
// first, the window manager's frame or the browser.
TEST(PopupScenarioTest, EveryPopupsPageFillsItsClientArea) {
  ShellOnDisplay started(R"(<html><body><script>
function openPopup(name) {
  cef.korvo.PopWindow(640, 480, new URL('popup.html?' + name, location.href).href, name);
  return true;
}
</script></body></html>)");
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.folder.WriteFile("webapp/popup.html", "<html><body>fits</body></html>");
  ASSERT_TRUE(started.pages.WaitFor("index.html", "typeof openPopup === 'function'"));
  for (int round = 1; round <= 12; ++round) {
    const QString name = QString("Fit%1").arg(round);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(started.pages.Evaluate("index.html", "openPopup('" + name + "')").toBool());
    const QString popup = started.x.WaitForWindow("^" + name + "$");
    ASSERT_FALSE(popup.isEmpty());
    ASSERT_TRUE(started.pages.WaitFor("popup.html?" + name, "document.readyState === 'complete'"));
    QString page_size;
    QString client_size;
    EXPECT_TRUE(WaitUntil(
        [&] {
          page_size = started.pages
                          .Evaluate("popup.html?" + name,
                                    "innerWidth * devicePixelRatio + 'x' +"
                                    " innerHeight * devicePixelRatio")
                          .toString();
          const QRect client = ClientRect(started.x, popup);
          client_size = QString("%1x%2").arg(client.width()).arg(client.height());
          return page_size == client_size;
        },
        std::chrono::seconds(3)))
        << "page " << page_size.toStdString() << ", client area " << client_size.toStdString();
  }
}
