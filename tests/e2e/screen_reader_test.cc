// What a screen reader finds of the built shell, under Xvfb with openbox and
// the AT-SPI bus switched on as Orca switches it on: both windows as frames
// with their titles, the pages' headings, buttons and focused field, the
// engine's dialogs and the About box, and no window the user cannot see.
#include <gtest/gtest.h>

#include "support/about_box.h"
#include "support/atspi_session.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

QString Page(const QString& heading) {
  return QString(R"(<html><head><title>%1</title></head><body><h1>%1</h1>
<button>Press me</button><input aria-label="Code field" autofocus><script>
function Pop() {
  cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, 'Reader Popup');
  return true;
}
</script></body></html>)")
      .arg(heading);
}

// Whether the tree comes to hold every line, each somewhere in it; the last
// tree read is left in tree.
bool TreeHolds(const AtspiSession& atspi, const QStringList& lines, QString* tree) {
  return WaitUntil(
      [&] {
        *tree = atspi.Tree("korvo");
        for (const QString& line : lines)
          if (!tree->contains(line)) return false;
        return true;
      },
      std::chrono::seconds(30));
}

// The windows the tree lists (its lines one level down), joined by " | ".
std::string Windows(const QString& tree) {
  QStringList windows;
  for (const QString& line : tree.split('\n'))
    if (line.startsWith("  ") && !line.startsWith("   ")) windows.append(line.trimmed());
  return windows.join(" | ").toStdString();
}

}  // namespace

TEST(ScreenReaderTest, ReadsBothWindowsTheirPagesAndDialogs) {
  XSession x;
  ASSERT_TRUE(x.IsRunning());
  AtspiSession atspi(x.display());
  ASSERT_TRUE(atspi.IsRunning());
  ShellFolder folder(KORVO_EXECUTABLE, Page("Main heading"));
  folder.WriteFile("webapp/popup.html", Page("Popup heading").toUtf8());
  ShellPages pages(folder);
  ShellStart start;
  start.arguments = pages.arguments();
  start.environment = atspi.ClientEnvironment();
  ShellProcess shell(folder, x.display(), start);
  ASSERT_FALSE(shell.LoadedMainWindow(x).isEmpty()) << shell.Errors().toStdString();

  QString tree;
  // The main window: a frame named by its title, holding the page.
  EXPECT_TRUE(
      TreeHolds(atspi,
                {"\n  frame: Merovan", "document web: Main heading", "heading: Main heading",
                 "push button: Press me", "text: Code field [focused]"},
                &tree))
      << tree.toStdString();
  // Every window listed is one the user sees (not the engine's offscreen
  // windows nor a menu that is not open).
  EXPECT_EQ(Windows(tree), "frame: Merovan");

  // The popup: a frame of its own with its page.
  ASSERT_TRUE(pages.Evaluate("index.html", "Pop()").toBool());
  EXPECT_TRUE(TreeHolds(atspi,
                        {"\n  frame: Reader Popup", "document web: Popup heading",
                         "heading: Popup heading", "text: Code field [focused]"},
                        &tree))
      << tree.toStdString();
  EXPECT_EQ(Windows(tree), "frame: Merovan | frame: Reader Popup");
  pages.Evaluate("index.html", "cef.korvo.Close(0, ''); true");

  // A page's alert: a dialog with its text.
  pages.Evaluate("index.html", "setTimeout(() => alert('Scanner ready')); true");
  EXPECT_TRUE(TreeHolds(
      atspi, {"alert: Merovan", "label: Scanner ready", "push button: \u786e\u5b9a"}, &tree))
      << tree.toStdString();
  x.Run("xdotool", {"key", "Return"});

  // The About box.
  ShellProcess about_request(folder, x.display(), {"--about"});
  ASSERT_TRUE(about_request.WaitForExit());
  ASSERT_FALSE(WaitForAboutBox(x).isEmpty());
  EXPECT_TRUE(TreeHolds(atspi, {"dialog: \u5173\u4e8e Korvo"}, &tree)) << tree.toStdString();
  EXPECT_EQ(Windows(tree), "frame: Merovan | dialog: \u5173\u4e8e Korvo");
}
