// Pages calling cef.korvo on the real engine: the popup window, the close
// notification, and calls with wrong values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <QWidget>

#include "client/main_client_handler.h"
#include "shell/module_directory.h"
#include "support/in_process_shell.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

using namespace korvo::test;

namespace {

QString PopupPageUrl() {
  return QUrl::fromLocalFile(QString::fromStdWString(ModuleDirectory()) + "webapp/popup.html")
      .toString();
}

class BridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartShellInProcess());
    // Record the close notifications the main page receives.
    Evaluate(main_browser(),
             "window.events = [];"
             "window.OnCloseEvent = (c, t) => { events[events.length] = [c, t]; }; 1");
  }

  HWND main_browser() { return g_mainClientHandler->GetBrowserWindow(); }

  QVariant Main(const QString& script) { return Evaluate(main_browser(), script); }

  // Opens the popup on the sample popup page and waits for its page.
  QWidget* OpenPopup(const QString& title) {
    Main(QString("cef.korvo.PopWindow(800, 600, '%1', '%2'); 1").arg(PopupPageUrl(), title));
    QWidget* popup = nullptr;
    WaitUntil([&] {
      popup = VisibleWindowTitled(title);
      QWebEngineView* view = ViewIn(popup);
      return view && view->url().toString() == PopupPageUrl() && !view->page()->isLoading();
    });
    return popup;
  }

  QVariant InPopup(QWidget* popup, const QString& script) {
    return Evaluate(ViewIn(popup), script);
  }
};

}  // namespace

// PopWindow opens a window of that outer size and title, owned by the main
// window, with its own browser on the address.
TEST_F(BridgeTest, PopWindowOpensThePopup) {
  QWidget* popup = OpenPopup("Title");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->frameGeometry().size(), QSize(800, 600));
  EXPECT_EQ(popup->parentWidget(), korvo::win::WidgetFromHandle(GetParent(main_browser())));
  EXPECT_EQ(ViewIn(popup)->url().toString(), PopupPageUrl());
}

// Close from the popup's page closes its browser, takes its window away and
// hands the main page the integer and the text exactly, once.
TEST_F(BridgeTest, CloseFromThePopupNotifiesTheMainPageExactly) {
  const QPointer<QWidget> popup = OpenPopup("Closing");
  ASSERT_NE(popup, nullptr);
  const QString text = "it's \\ \" \n \r \u2028 \u2029 </script> \u4e2d";
  InPopup(popup,
          "window.sent = " +
              QString::fromUtf8(
                  QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact)) +
              "[0]; cef.korvo.Close(7, sent); 1");
  ASSERT_TRUE(WaitForScript(main_browser(), "events.length === 1"));
  EXPECT_EQ(Main("events[0][0]").toInt(), 7);
  EXPECT_EQ(Main("events[0][1]").toString(), text);
  // Once its browser has gone, the window is deleted with the view in it.
  EXPECT_TRUE(WaitUntil([&] { return popup.isNull(); }));
  EXPECT_EQ(Main("events.length").toInt(), 1);
  EXPECT_TRUE(Main("1").toBool());  // the main page goes on
}

// The user's close hides the popup at once, tells the main page (0, '') and
// closes the popup's browser, which takes the window along.
TEST_F(BridgeTest, ClosingThePopupWindowNotifiesZero) {
  const QPointer<QWidget> popup = OpenPopup("UserClose");
  ASSERT_NE(popup, nullptr);
  popup->close();
  EXPECT_FALSE(popup && popup->isVisible());
  ASSERT_TRUE(WaitForScript(main_browser(), "events.length === 1"));
  EXPECT_EQ(Main("JSON.stringify(events)").toString(), "[[0,\"\"]]");
  EXPECT_TRUE(WaitUntil([&] { return popup.isNull(); }));
}

// PopWindow with values of the wrong types opens nothing. Each wrong call
// comes right after a right one, which it would replace as the last request.
TEST_F(BridgeTest, WrongPopWindowValuesOpenNothing) {
  const char* const wrong_arguments[] = {
      "800.5, 600, 'a', 'Bad'",      "'800', 600, 'a', 'Bad'", "800, 600, 'a'",
      "2147483648, 600, 'a', 'Bad'", "NaN, 600, 'a', 'Bad'",   "-0, 600, 'a', 'Bad'",
  };
  int round = 0;
  for (const char* arguments : wrong_arguments) {
    const QString right = QString("Right %1").arg(++round);
    Main(QString("cef.korvo.PopWindow(400, 300, '%1', '%2'); cef.korvo.PopWindow(%3); 1")
             .arg(PopupPageUrl(), right, arguments));
    EXPECT_TRUE(WaitUntil([&] { return VisibleWindowTitled(right) != nullptr; })) << arguments;
    EXPECT_EQ(VisibleWindowTitled("Bad"), nullptr) << arguments;
    EXPECT_EQ(VisibleWindowTitled(""), nullptr) << arguments;
  }
}

// Close with values of the wrong types still notifies, with the integer only
// when there is one.
TEST_F(BridgeTest, CloseWithWrongValuesStillNotifies) {
  Main(
      "cef.korvo.Close(1);"
      "cef.korvo.Close('7', 'x');"
      "cef.korvo.Close(7.0, 'seven');"
      "cef.korvo.Close({}, []);"
      "cef.korvo.Close(-5, 'end'); 1");
  ASSERT_TRUE(WaitForScript(main_browser(), "events.length === 5"));
  EXPECT_EQ(Main("JSON.stringify(events)").toString(),
            "[[1,\"\"],[0,\"x\"],[7,\"seven\"],[0,\"\"],[-5,\"end\"]]");
}

// Redefining globals after load does not break the bridge.
TEST_F(BridgeTest, PageCannotBreakTheBridge) {
  Main(
      "JSON.parse = null; Array.prototype.push = null; Object.defineProperty = null;"
      "Function.prototype.apply = null; Function.prototype.call = null; 1");
  Main("cef.korvo.Close(3, 'still'); 1");
  EXPECT_TRUE(WaitForScript(main_browser(), "events.length === 1 && events[0][1] === 'still'"));
}

// A thousand random calls leave the shell running and notify once per Close.
TEST_F(BridgeTest, RandomValuesNeverCrash) {
  Main(R"JS(
    window.expected = 0;
    const big = 'x'.repeat(1 << 20);
    const pool = [undefined, null, true, 0, -0, 1, -1, 2147483647, -2147483648, 2147483648,
                  0.5, NaN, Infinity, -Infinity, '', 'a', big, '\ud800', {}, [], [1, 2],
                  function () {}];
    let seed = 7;
    const pick = () => pool[(seed = (seed * 1103515245 + 12345) % 2147483648) % pool.length];
    for (let i = 0; i < 1000; ++i) {
      const a = pick(), b = pick(), c = pick(), d = pick();
      if (i % 2) { cef.korvo.Close(a, b); ++expected; }
      else if (!(Number.isInteger(a) && Number.isInteger(b) && typeof c === 'string' &&
                 typeof d === 'string')) { cef.korvo.PopWindow(a, b, c, d); }
    }
    1)JS");
  EXPECT_TRUE(WaitForScript(main_browser(), "events.length === expected"));
  EXPECT_EQ(Main("events.length").toInt(), 500);
}

// Every PopWindow makes a new window; the earlier ones go once their browser
// has closed, so repeated popups do not pile up windows.
TEST_F(BridgeTest, RepeatedPopupsDoNotPileUpWindows) {
  const int windows_before = QApplication::topLevelWidgets().size();
  for (int i = 0; i < 6; ++i) {
    QWidget* popup = OpenPopup(QString("Repeat %1").arg(i));
    ASSERT_NE(popup, nullptr) << i;
    // A window opened again while the last one is still open replaces it.
    if (i % 2) InPopup(popup, "cef.korvo.Close(0, ''); 1");
  }
  OpenPopup("Last");
  EXPECT_NE(VisibleWindowTitled("Last"), nullptr);
  EXPECT_TRUE(WaitUntil([&] {
    return QApplication::topLevelWidgets().size() <= windows_before + 2;
  })) << QApplication::topLevelWidgets().size() - windows_before;
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(VisibleWindowTitled(QString("Repeat %1").arg(i)), nullptr) << i;
}

// BackIndex from the popup reloads the start page in the main browser, at the
// app's root whatever route the app had moved to.
TEST_F(BridgeTest, BackIndexFromThePopupReloadsTheMainPage) {
  QWidget* popup = OpenPopup("Back");
  ASSERT_NE(popup, nullptr);
  Main("history.pushState({}, '', '/settings/display'); window.marker = 1; 1");
  InPopup(popup, "cef.korvo.BackIndex(); 1");
  EXPECT_TRUE(WaitForScript(main_browser(),
                            "window.marker === undefined && document.readyState === 'complete'"));
  EXPECT_EQ(Main("location.href").toString(), "korvo://app/");
}

// CloseWindow from the popup ends the run through the main browser's close.
TEST_F(BridgeTest, CloseWindowFromThePopupEndsTheRun) {
  QWidget* popup = OpenPopup("End");
  ASSERT_NE(popup, nullptr);
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] { InPopup(popup, "cef.korvo.CloseWindow(); 1"); });
  QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
  EXPECT_EQ(loop.exec(), 0);
}
