// The right-click menu of a browser's view, opened by a right click (QTest)
// on a real page: which entries each place gets, in the app's locale (zh-CN),
// and that Qt's save, open-in-new-window and inspect entries are gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWebEngineView>

#include "engine_support.h"
#include "qt/browser.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// A text to select, a field and empty page around them, each at a place the
// test clicks.
const char kPage[] = R"(<html><body style="margin:0">
<p id=text style="position:absolute;left:10px;top:10px;margin:0;font-size:20px">选择这段文字</p>
<input id=field style="position:absolute;left:10px;top:100px;width:200px">
</body></html>)";

struct Entry {
  QString text;
  bool enabled;

  bool operator==(const Entry& other) const {
    return text == other.text && enabled == other.enabled;
  }
};

void PrintTo(const Entry& entry, std::ostream* out) {
  *out << entry.text.toStdString() << (entry.enabled ? "" : " (disabled)");
}

struct MenuCase {
  const char* name;
  // Prepares the page before the click.
  const char* script;
  QPoint click;
  std::vector<Entry> entries;
};

void PrintTo(const MenuCase& menu_case, std::ostream* out) { *out << menu_case.name; }

// Right-clicks the view at the point and returns the entries of the menu it
// shows, separators left out; empty when no menu shows. A click that reaches
// the view before the page's first frame is dropped by the engine, so an
// unanswered click is made again.
std::vector<Entry> MenuEntriesAt(QWebEngineView* view, QPoint click) {
  QMenu* menu = nullptr;
  const auto menu_shown = [&] {
    menu = view->findChild<QMenu*>();
    return menu && menu->isVisible();
  };
  for (int attempt = 0; attempt < 5 && !menu_shown(); ++attempt) {
    QTest::mouseClick(view->focusProxy(), Qt::RightButton, Qt::NoModifier, click);
    WaitUntil(menu_shown, std::chrono::seconds(4));
  }
  std::vector<Entry> entries;
  if (!menu_shown()) return entries;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) entries.push_back({action->text(), action->isEnabled()});
  menu->close();
  return entries;
}

class ContextMenuEntriesTest : public testing::TestWithParam<MenuCase> {};

}  // namespace

// The menu at the click holds exactly the entries of its place, in Chinese,
// enabled as the page allows.
TEST_P(ContextMenuEntriesTest, EntriesFollowThePlaceOfTheClick) {
  const MenuCase& menu_case = GetParam();
  ASSERT_NE(StartEngine(), nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  server.Serve("/page", {200, "text/html; charset=utf-8", kPage});
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser =
      OpenBrowser(parent, client, server.Url("/page").toString().toStdString());
  ASSERT_TRUE(browser);
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));
  QWebEngineView* view = static_cast<korvo::cef::Browser*>(browser.get())->view();
  ASSERT_TRUE(Evaluate(browser, QString(menu_case.script) + "; true").toBool());

  EXPECT_EQ(MenuEntriesAt(view, menu_case.click), menu_case.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Places, ContextMenuEntriesTest,
    testing::Values(
        // A new page has no history to go through.
        MenuCase{"Page",
                 "",
                 {300, 250},
                 {{"后退", false}, {"前进", false}, {"打印", true}, {"查看页面源代码", true}}},
        MenuCase{"PageWithHistory",
                 "history.pushState({}, '', '#second')",
                 {300, 250},
                 {{"后退", true}, {"前进", false}, {"打印", true}, {"查看页面源代码", true}}},
        MenuCase{"Selection",
                 "getSelection().selectAllChildren(document.getElementById('text'))",
                 {30, 20},
                 {{"复制", true}}},
        // Text selected in the field: everything but Redo.
        MenuCase{"FieldWithSelection",
                 "const field = document.getElementById('field');"
                 "field.focus(); document.execCommand('insertText', false, '文字'); field.select()",
                 {20, 110},
                 {{"撤销", true},
                  {"重做", false},
                  {"剪切", true},
                  {"复制", true},
                  {"粘贴", true},
                  {"删除", true},
                  {"全选", true}}},
        // Nothing to cut, copy, delete or select in an empty field.
        MenuCase{"EmptyField",
                 "document.getElementById('field').focus()",
                 {20, 110},
                 {{"撤销", false},
                  {"重做", false},
                  {"剪切", false},
                  {"复制", false},
                  {"粘贴", true},
                  {"删除", false},
                  {"全选", false}}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

}  // namespace korvo::test
