// Keys as a user presses them in the built shell under Xvfb with a window
// manager: every key goes to the page, none hides or closes a window.
#include <gtest/gtest.h>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// Records the keys and clicks the page receives.
const char kKeyRecorder[] = R"(<script>
window.seen = [];
addEventListener('keydown', e => seen.push('down ' + e.key));
addEventListener('keyup', e => seen.push('up ' + e.key));
addEventListener('click', e => seen.push('click ' + e.target.id));
</script>)";

QString Seen(const ShellPages& pages, const QString& page) {
  return pages.Evaluate(page, "seen.join(', ')").toString();
}

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }

  XSession x_;
};

}  // namespace

// Escape, Enter on the focused button and a letter reach the main page; the
// main window stays on screen and the program runs on.
TEST_F(KeyboardTest, MainWindowKeysGoToThePage) {
  ShellFolder folder(KORVO_EXECUTABLE, QString("<html><body><button id=ok autofocus>OK</button>") +
                                           kKeyRecorder + "</body></html>");
  ShellPages pages(folder);
  ShellProcess shell(folder, x_.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("index.html", "document.activeElement.id === 'ok'"))
      << shell.Errors().toStdString();
  const QString window = x_.WaitForWindow("^Merovan$");

  x_.Run("xdotool", {"windowactivate", "--sync", window});
  for (const char* key : {"Escape", "Return", "a"}) x_.Run("xdotool", {"key", key});
  EXPECT_TRUE(pages.WaitFor("index.html", "seen.includes('up a')"))
      << Seen(pages, "index.html").toStdString();
  EXPECT_EQ(Seen(pages, "index.html"),
            "down Escape, up Escape, down Enter, click ok, up Enter, down a, up a");
  EXPECT_EQ(x_.windows().Named("^Merovan$"), QStringList{window});
  EXPECT_TRUE(shell.IsRunning());
}

// In the popup Escape goes to the page and closes nothing; it still ends the
// page's own full screen, which maximised the popup without its caption, and
// the popup comes back at its size, fixed for the user. The user's close then
// notifies the main page.
TEST_F(KeyboardTest, PopupKeysGoToThePageAndEscapeEndsFullScreen) {
  ShellFolder folder(KORVO_EXECUTABLE, R"(<html><body><script>
window.closes = [];
function OnCloseEvent(code, text) { closes.push(code + ' [' + text + ']'); }
cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Keys Popup');
</script></body></html>)");
  folder.WriteFile("webapp/popup.html", QString("<html><body><p>popup</p>%1<script>"
                                                "addEventListener('keydown', e => {"
                                                "  if (e.key === 'f')"
                                                "    document.documentElement.requestFullscreen();"
                                                "});</script></body></html>")
                                            .arg(kKeyRecorder)
                                            .toUtf8());
  ShellPages pages(folder);
  ShellProcess shell(folder, x_.display(), pages.arguments());
  ASSERT_TRUE(pages.WaitFor("popup.html", "document.readyState === 'complete'"))
      << shell.Errors().toStdString();
  const QString popup = x_.WaitForWindow("^Keys Popup$");
  ASSERT_TRUE(WaitUntil([&] { return OuterRect(x_, popup).size() == QSize(640, 480); }));

  x_.PressKeyIn(popup, "Escape");
  EXPECT_TRUE(pages.WaitFor("popup.html", "seen.includes('up Escape')"))
      << Seen(pages, "popup.html").toStdString();
  EXPECT_EQ(x_.windows().Named("^Keys Popup$"), QStringList{popup});
  EXPECT_EQ(pages.Evaluate("index.html", "closes.length").toInt(), 0);

  x_.Run("xdotool", {"key", "f"});
  ASSERT_TRUE(pages.WaitFor("popup.html", "document.fullscreenElement !== null"));
  EXPECT_TRUE(WaitUntil([&] { return ClientRect(x_, popup) == QRect(0, 0, 1280, 800); }))
      << ClientRect(x_, popup).width() << "x" << ClientRect(x_, popup).height();

  x_.Run("xdotool", {"key", "Escape"});
  EXPECT_TRUE(pages.WaitFor("popup.html", "document.fullscreenElement === null"));
  EXPECT_TRUE(WaitUntil([&] {
    return OuterRect(x_, popup).size() == QSize(640, 480) &&
           OuterRect(x_, popup) != ClientRect(x_, popup);
  }));
  EXPECT_FALSE(UserCanResize(x_, popup));

  x_.PressKeyIn(popup, "alt+F4");
  EXPECT_TRUE(pages.WaitFor("index.html", "closes.join() === '0 []'"));
  EXPECT_TRUE(shell.IsRunning());
}
