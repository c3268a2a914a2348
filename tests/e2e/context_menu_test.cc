// The right-click menu as the user meets it in the built shell under Xvfb with
// a window manager: a real right click opens it where the page was clicked,
// real keys choose an entry, and the page shows the effect. The entries' texts
// are checked in the runtime's integration test.
#include <gtest/gtest.h>

#include <QPoint>
#include <optional>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

class ContextMenuTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }

  // Starts the shell on the page and finds its main window once it loaded.
  void Start(const QString& page) {
    folder_.emplace(KORVO_EXECUTABLE, page);
    pages_.emplace(*folder_);
    shell_.emplace(*folder_, x_.display(), pages_->arguments());
    window_ = shell_->LoadedMainWindow(x_);
  }

  // The shell's visible windows besides the main window: the menu while it
  // shows.
  QStringList OtherWindows() const {
    QStringList windows = x_.windows().ShownOf(shell_->pid());
    windows.removeAll(window_);
    return windows;
  }

  // Right-clicks the page at the point, checks that the menu opens there,
  // then presses the keys and Return in it; whether it opened and closed.
  bool Choose(QPoint point, const QStringList& keys) {
    x_.Run("xdotool", {"windowactivate", "--sync", window_});
    x_.Run("xdotool", {"mousemove", "--window", window_, QString::number(point.x()),
                       QString::number(point.y()), "click", "3"});
    QStringList menus;
    if (!WaitUntil([&] { return !(menus = OtherWindows()).isEmpty(); })) return false;
    EXPECT_EQ(ClientRect(x_, menus.first()).topLeft(), ClientRect(x_, window_).topLeft() + point);
    // The open menu holds the keyboard.
    x_.Run("xdotool", QStringList{"key"} + keys + QStringList{"Return"});
    return WaitUntil([&] { return OtherWindows().isEmpty(); });
  }

  bool Holds(const QString& page, const QString& condition) const {
    return pages_->WaitFor(page, condition);
  }

  XSession x_;
  std::optional<ShellFolder> folder_;
  std::optional<ShellPages> pages_;
  std::optional<ShellProcess> shell_;
  QString window_;
};

constexpr QPoint kEmptyPlace(600, 400);

}  // namespace

// On the page: a new page has no history, so the first entry the keys reach
// is Print, which runs the page's own print; after a link, Back and Forward
// go through the history; View source, the last entry, asks the main browser
// for a new window, which it refuses, and the page stays.
TEST_F(ContextMenuTest, OnThePageHistoryPrintAndSource) {
  Start(R"(<html><body style="margin:0">
<a id=next href="#second" style="position:absolute;left:10px;top:10px">next</a>
<script>
window.seen = [];
window.print = () => seen.push('print');
addEventListener('hashchange', () => seen.push('at ' + location.hash));
</script></body></html>)");
  ASSERT_FALSE(window_.isEmpty()) << shell_->Errors().toStdString();

  ASSERT_TRUE(Choose(kEmptyPlace, {"Down"}));
  EXPECT_TRUE(Holds("index.html", "seen.join() === 'print'"));

  x_.Run("xdotool", {"mousemove", "--window", window_, "20", "18", "click", "1"});
  ASSERT_TRUE(Holds("index.html#second", "seen.join() === 'print,at #second'"));
  ASSERT_TRUE(Choose(kEmptyPlace, {"Down"}));
  EXPECT_TRUE(Holds("index.html", "seen.join() === 'print,at #second,at '"));
  // Back is now disabled: the first entry reached is Forward.
  ASSERT_TRUE(Choose(kEmptyPlace, {"Down"}));
  EXPECT_TRUE(Holds("index.html#second", "seen.join() === 'print,at #second,at ,at #second'"));

  ASSERT_TRUE(Choose(kEmptyPlace, {"Up"}));
  EXPECT_TRUE(WaitUntil([&] { return shell_->Output().contains("OnBeforePopup START"); }))
      << shell_->Output().toStdString();
  EXPECT_TRUE(OtherWindows().isEmpty());
  EXPECT_TRUE(Holds("index.html#second", "seen.length === 4"));
  EXPECT_TRUE(shell_->IsRunning());
}

// On a selected word the one entry is Copy (a second Down finds no other):
// the word is on the clipboard, and Ctrl+V puts it in a field.
TEST_F(ContextMenuTest, OnASelectionCopy) {
  Start(R"(<html><body style="margin:0">
<p style="position:absolute;left:10px;top:10px;margin:0;font-size:20px">korvo</p>
<input id=field style="position:absolute;left:10px;top:100px;width:200px">
</body></html>)");
  ASSERT_FALSE(window_.isEmpty()) << shell_->Errors().toStdString();
  x_.Run("xdotool", {"mousemove", "--window", window_, "30", "20", "click", "--repeat", "2", "1"});
  ASSERT_TRUE(Holds("index.html", "getSelection().toString() === 'korvo'"));

  ASSERT_TRUE(Choose({30, 20}, {"Down", "Down"}));
  x_.Run("xdotool", {"mousemove", "--window", window_, "100", "110", "click", "1"});
  ASSERT_TRUE(Holds("index.html", "document.activeElement.id === 'field'"));
  x_.PressKeyIn(window_, "ctrl+v");
  EXPECT_TRUE(Holds("index.html", "document.getElementById('field').value === 'korvo'"))
      << pages_->Evaluate("index.html", "document.getElementById('field').value")
             .toString()
             .toStdString();
}

// In a field the entries edit it: Select all (the last), Copy (fourth from
// the end), Delete (second from the end), Undo (the first), and Paste, the
// second one enabled in a field holding nothing.
TEST_F(ContextMenuTest, InAFieldTheEntriesEditIt) {
  Start(R"(<html><body style="margin:0">
<input id=field autofocus style="position:absolute;left:10px;top:100px;width:200px">
</body></html>)");
  ASSERT_FALSE(window_.isEmpty()) << shell_->Errors().toStdString();
  ASSERT_TRUE(Holds("index.html", "document.activeElement.id === 'field'"));
  x_.Run("xdotool", {"windowactivate", "--sync", window_});
  x_.Run("xdotool", {"type", "hello"});
  const QString field = "document.getElementById('field')";
  ASSERT_TRUE(Holds("index.html", field + ".value === 'hello'"));
  const QPoint in_field(20, 110);

  ASSERT_TRUE(Choose(in_field, {"Up"}));
  EXPECT_TRUE(
      Holds("index.html", field + ".selectionStart === 0 && " + field + ".selectionEnd === 5"));
  ASSERT_TRUE(Choose(in_field, {"Up", "Up", "Up", "Up"}));
  ASSERT_TRUE(Choose(in_field, {"Up", "Up"}));
  EXPECT_TRUE(Holds("index.html", field + ".value === ''"));
  ASSERT_TRUE(Choose(in_field, {"Down"}));
  EXPECT_TRUE(Holds("index.html", field + ".value === 'hello'"));

  // Emptied again, then the copied text pasted.
  ASSERT_TRUE(Choose(in_field, {"Up", "Up"}));
  ASSERT_TRUE(Holds("index.html", field + ".value === ''"));
  ASSERT_TRUE(Choose(in_field, {"Down", "Down"}));
  EXPECT_TRUE(Holds("index.html", field + ".value === 'hello'"))
      << pages_->Evaluate("index.html", field + ".value").toString().toStdString();
}
