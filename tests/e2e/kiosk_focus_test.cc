// A kiosk with no window manager (the shell as the only X client, as under
// xinit): the window the user works in has the keyboard, so keys typed by a
// user or a barcode scanner reach the page without a click, after each step
// of a session, in the built shell under bare Xvfb.
#include <gtest/gtest.h>

#include "support/about_box.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// A field that has the page's focus from the start.
const char kFieldPage[] = R"(<html><body><input id=code autofocus><script>
function Typed() { return document.getElementById('code').value; }
function Pop() {
  cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Scan');
  return true;
}
</script></body></html>)";

// Whether the window comes to have the X input focus.
bool GetsFocus(const XSession& x, const QString& window) {
  return WaitUntil([&] { return x.Run("xdotool", {"getwindowfocus"}) == window; });
}

// Types the text as keys to whatever window has the input focus, and
// returns what the page's field then holds.
QString TypeInto(const XSession& x, const ShellPages& pages, const QString& page,
                 const QString& text, const QString& expected) {
  x.Run("xdotool", {"type", "--delay", "30", text});
  pages.WaitFor(page, "Typed() === '" + expected + "'");
  return pages.Evaluate(page, "Typed()").toString();
}

}  // namespace

TEST(KioskFocusTest, KeysReachThePageWithoutAWindowManager) {
  ShellOnDisplay started(kFieldPage, {}, Desktop::kBareServer);
  ASSERT_TRUE(started.ready()) << started.Errors();
  started.folder.WriteFile("webapp/popup.html", kFieldPage);
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.activeElement.id === 'code'"));
  // The pointer in a corner, away from the popup to come: keys go by focus.
  started.x.Run("xdotool", {"mousemove", "0", "0"});

  // The main window as it first shows.
  EXPECT_TRUE(GetsFocus(started.x, started.main_window));
  EXPECT_EQ(TypeInto(started.x, started.pages, "index.html", "start", "start"), "start");

  // The popup as it opens, and the main window again once it is closed.
  ASSERT_TRUE(started.pages.Evaluate("index.html", "Pop()").toBool());
  ASSERT_TRUE(started.pages.WaitFor("popup.html", "document.activeElement.id === 'code'"));
  EXPECT_TRUE(GetsFocus(started.x, started.x.WaitForWindow("^Scan$")));
  EXPECT_EQ(TypeInto(started.x, started.pages, "popup.html", "popup", "popup"), "popup");
  started.pages.Evaluate("index.html", "cef.korvo.Close(0, ''); true");
  EXPECT_TRUE(GetsFocus(started.x, started.main_window));
  EXPECT_EQ(TypeInto(started.x, started.pages, "index.html", "back", "startback"), "startback");

  // The About box as it opens (Enter closes it), and the main window again.
  ShellProcess about_request(started.folder, started.x.display(), {"--about"});
  ASSERT_TRUE(about_request.WaitForExit());
  const QString about = WaitForAboutBox(started.x);
  ASSERT_FALSE(about.isEmpty());
  EXPECT_TRUE(GetsFocus(started.x, about));
  started.x.Run("xdotool", {"key", "Return"});
  EXPECT_TRUE(WaitUntil([&] { return AboutBoxes(started.x).isEmpty(); }))
      << "Enter did not reach it";
  EXPECT_TRUE(GetsFocus(started.x, started.main_window));
  EXPECT_EQ(TypeInto(started.x, started.pages, "index.html", "end", "startbackend"),
            "startbackend");
}
