// Chinese typed as a user in China types it: pinyin on real keys, turned
// into characters by an input method (ibus with its libpinyin engine) and
// committed into a field of the built shell's start page.
#include <gtest/gtest.h>

#include "support/ibus_session.h"
#include "support/shell_process.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

// A field with the focus, which records the text each composition commits.
const char kStartPage[] = R"(<html><body><input id=field autofocus><script>
window.committed = [];
field.addEventListener('compositionend', e => committed.push(e.data));
</script></body></html>)";

}  // namespace

// "nihao" and Space, the first candidate, put 你好 in the field, and the page
// hears it as one composition, not as letters.
TEST(ChineseInputTest, PinyinThroughIbusBecomesChineseInThePage) {
  XSession x;
  ASSERT_TRUE(x.IsRunning()) << "Xvfb with openbox did not start";
  ShellFolder folder(KORVO_EXECUTABLE, kStartPage);
  IbusSession ibus(x.display(), folder.home());
  ASSERT_TRUE(ibus.IsRunning()) << ibus.Errors().toStdString();
  ASSERT_TRUE(ibus.SelectEngine("libpinyin")) << ibus.Errors().toStdString();

  ShellPages pages(folder);
  ShellProcess shell(folder, x.display(),
                     ShellStart{pages.arguments(), {}, ibus.ClientEnvironment(), {}});
  ASSERT_TRUE(pages.WaitFor("index.html", "document.activeElement.id === 'field'"))
      << shell.Errors().toStdString();
  const QString window = shell.LoadedMainWindow(x);
  ASSERT_FALSE(window.isEmpty());

  x.Run("xdotool", {"windowactivate", "--sync", window});
  // Qt hands keys to the input method only once Chromium has said that the
  // focused element takes text, which it does at the first frame after the
  // page gains the focus; keys before that reach the page as letters.
  ASSERT_TRUE(pages.WaitFor(
      "index.html", "new Promise(done => requestAnimationFrame(() => done(document.hasFocus())))"));
  x.Run("xdotool", {"type", "nihao"});
  x.Run("xdotool", {"key", "space"});
  EXPECT_TRUE(pages.WaitFor("index.html", "committed.length > 0"))
      << pages.Evaluate("index.html", "field.value").toString().toStdString();
  const QString hello = QString::fromUtf8("\u4f60\u597d");
  EXPECT_EQ(pages.Evaluate("index.html", "field.value").toString(), hello);
  EXPECT_EQ(pages.Evaluate("index.html", "committed.join('|')").toString(), hello);
}
