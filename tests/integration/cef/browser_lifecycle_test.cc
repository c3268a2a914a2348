#include <gtest/gtest.h>

#include <QPointer>
#include <QWebEngineView>

#include "engine_support.h"
#include "qt/browser.h"
#include "support/test_files.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

namespace korvo::test {
namespace {

using Events = std::vector<std::string>;

class BrowserLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = StartEngine();
    ASSERT_NE(app_, nullptr);
    page_ = WriteFile(folder_.path(), "index.html", "<title>start</title><p>start</p>");
  }

  static QWebEngineView* ViewOf(CefRefPtr<CefBrowser> browser) {
    return static_cast<korvo::cef::Browser*>(browser.get())->view();
  }

  TestApp* app_ = nullptr;
  QTemporaryDir folder_;
  QString page_;
  ParentWindow parent_;
};

// Start-up ran the hooks in order: the command line, the extensions, then the
// context from the loop, after CefInitialize had returned.
TEST_F(BrowserLifecycleTest, StartupCallsHooksInOrder) {
  EXPECT_TRUE(app_->webkit_initialized);
  EXPECT_TRUE(app_->context_initialized);
  EXPECT_FALSE(app_->context_initialized_during_initialize);
  EXPECT_NE(std::find(app_->switches_seen.begin(), app_->switches_seen.end(),
                      "--remote-debugging-port=" + std::to_string(DevToolsPort())),
            app_->switches_seen.end());
}

// CreateBrowser returns before OnAfterCreated; the browser then shows a view
// that is a visible child of the parent at the requested rectangle.
TEST_F(BrowserLifecycleTest, CreatesChildViewAndAnnouncesItLater) {
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefWindowInfo info;
  info.style = WS_CHILD | WS_VISIBLE;
  info.parent_window = parent_.handle();
  info.x = 10;
  info.y = 20;
  info.width = 300;
  info.height = 200;
  ASSERT_TRUE(CefBrowserHost::CreateBrowser(info, client.get(), page_.toStdString(),
                                            CefBrowserSettings(), nullptr));
  EXPECT_TRUE(client->life_events.empty());
  ASSERT_TRUE(WaitUntil([&] { return client->browser.get() != nullptr; }));
  EXPECT_EQ(client->life_events, Events({"AfterCreated"}));

  CefRefPtr<CefBrowser> browser = client->browser;
  QWidget* view = korvo::win::WidgetFromHandle(browser->GetHost()->GetWindowHandle());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view, ViewOf(browser));
  EXPECT_EQ(view->parentWidget(), parent_.widget());
  EXPECT_EQ(view->geometry(), QRect(10, 20, 300, 200));
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(browser->IsPopup());
  EXPECT_TRUE(browser->IsSame(browser->GetHost()->GetBrowser()));
  EXPECT_TRUE(browser->GetMainFrame()->IsMain());

  // The plain path was loaded as the address of the app's folder.
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));
  EXPECT_TRUE(browser->HasDocument());
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "korvo://app/");
}

// Each browser gets its own identifier.
TEST_F(BrowserLifecycleTest, BrowsersHaveDistinctIdentifiers) {
  CefRefPtr<RecordingClient> first = new RecordingClient();
  CefRefPtr<RecordingClient> second = new RecordingClient();
  CefRefPtr<CefBrowser> a = OpenBrowser(parent_, first, page_.toStdString());
  CefRefPtr<CefBrowser> b = OpenBrowser(parent_, second, page_.toStdString());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->GetIdentifier(), b->GetIdentifier());
  EXPECT_FALSE(a->IsSame(b));
}

// WM_CLOSE posted to the browser's window asks DoClose, then OnBeforeClose,
// then the view and its handle go.
TEST_F(BrowserLifecycleTest, PostedCloseClosesTheBrowser) {
  CefRefPtr<RecordingClient> client = new RecordingClient();
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent_, client, page_.toStdString());
  ASSERT_TRUE(browser);
  const HWND handle = browser->GetHost()->GetWindowHandle();
  QPointer<QWebEngineView> view = ViewOf(browser);
  ASSERT_TRUE(PostMessageW(handle, WM_CLOSE, 0, 0));
  EXPECT_EQ(client->life_events, Events({"AfterCreated"}));  // posted: nothing yet
  ASSERT_TRUE(WaitUntil([&] { return view.isNull(); }));
  EXPECT_EQ(client->life_events, Events({"AfterCreated", "DoClose", "BeforeClose"}));
  EXPECT_EQ(korvo::win::WidgetFromHandle(handle), nullptr);
  EXPECT_FALSE(IsWindow(handle));
}

// DoClose answering true keeps the browser and its view.
TEST_F(BrowserLifecycleTest, DoCloseTrueKeepsTheBrowser) {
  CefRefPtr<RecordingClient> client = new RecordingClient();
  client->refuse_close = true;
  CefRefPtr<CefBrowser> browser = OpenBrowser(parent_, client, page_.toStdString());
  ASSERT_TRUE(browser);
  browser->GetHost()->CloseBrowser(false);
  // A second browser closed after it has gone: the first one's close was dealt with.
  CefRefPtr<RecordingClient> second_client = new RecordingClient();
  CefRefPtr<CefBrowser> second = OpenBrowser(parent_, second_client, page_.toStdString());
  ASSERT_TRUE(second);
  QPointer<QWebEngineView> second_view = ViewOf(second);
  second->GetHost()->CloseBrowser(false);
  ASSERT_TRUE(WaitUntil([&] { return second_view.isNull(); }));
  EXPECT_EQ(client->life_events, Events({"AfterCreated", "DoClose"}));
  EXPECT_NE(ViewOf(browser), nullptr);
  EXPECT_NE(korvo::win::WidgetFromHandle(browser->GetHost()->GetWindowHandle()), nullptr);
}

// A browser whose parent window is destroyed closes with OnBeforeClose.
TEST_F(BrowserLifecycleTest, ParentDestructionClosesTheBrowser) {
  auto parent = std::make_unique<ParentWindow>();
  CefRefPtr<RecordingClient> client = new RecordingClient();
  ASSERT_TRUE(OpenBrowser(*parent, client, page_.toStdString()));
  parent.reset();
  EXPECT_EQ(client->life_events, Events({"AfterCreated", "BeforeClose"}));
}

}  // namespace
}  // namespace korvo::test
