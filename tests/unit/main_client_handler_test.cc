/*
 * Drives the CEF client handler directly with stub browsers, so no real browser or window is
 * needed. Popup cases go through the life span handler while stdout is captured, which checks both
 * the refusal and the exact text printed. The lifetime cases pair OnAfterCreated with
 * OnBeforeClose and watch whether the close ends the message loop. They also read the global
 * handler pointer, which is set while a handler lives and null once it is gone.
 */
#include "client/main_client_handler.h"

#include <gtest/gtest.h>

#include "support/quit_check.h"
#include "support/stub_browser.h"

using korvo::test::QuitsMessageLoop;
using korvo::test::StubBrowser;

namespace {

// The return value carries the printed text, so the handler's answer comes back through refused.
std::string PopupLinesFor(ClientHandler& handler, CefRefPtr<CefBrowser> browser,
                          cef_window_open_disposition_t disposition, bool* refused) {
  CefWindowInfo window_info;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  bool no_javascript_access = false;
  testing::internal::CaptureStdout();
  *refused = handler.GetLifeSpanHandler()->OnBeforePopup(
      browser, browser->GetMainFrame(), "https://example.com/", "", disposition, false,
      CefPopupFeatures(), window_info, client, settings, &no_javascript_access);
  return testing::internal::GetCapturedStdout();
}

}  // namespace

// Every disposition is refused; only new-window dispositions skip the END line.
TEST(MainClientHandlerTest, RefusesEveryPopupWithItsDiagnosticLines) {
  // The space after each newline is part of the output, so in start + end the END line begins with
  // a space.
  const std::string start = "str   =   OnBeforePopup START\n ";
  const std::string end = "str   =   OnBeforePopup END\n ";
  const struct {
    cef_window_open_disposition_t disposition;
    std::string lines;
  } cases[] = {
      {WOD_UNKNOWN, start + end},       {WOD_CURRENT_TAB, start + end},
      {WOD_SINGLETON_TAB, start + end}, {WOD_NEW_FOREGROUND_TAB, start},
      {WOD_NEW_BACKGROUND_TAB, start},  {WOD_NEW_POPUP, start},
      {WOD_NEW_WINDOW, start},          {WOD_SAVE_TO_DISK, start + end},
      {WOD_IGNORE_ACTION, start + end},
  };
  CefRefPtr<MainClientHandler> handler(new MainClientHandler);
  CefRefPtr<StubBrowser> browser(new StubBrowser);
  for (const auto& c : cases) {
    // Starts as false so that a true below can only come from the handler.
    bool refused = false;
    EXPECT_EQ(PopupLinesFor(*handler, browser, c.disposition, &refused), c.lines)
        << "disposition " << c.disposition;
    EXPECT_TRUE(refused);
  }
  // One browser serves all the cases, so this single check shows that no refused popup was loaded
  // in its frame instead.
  EXPECT_TRUE(browser->frame->loaded_urls.empty());
}

// The handler publishes itself, records the browser created last and keeps it
// after it closed.
TEST(MainClientHandlerTest, RecordsTheMainBrowserAndKeepsItAfterClose) {
  // A made-up non-null value; the test only compares it.
  auto* window = reinterpret_cast<HWND>(0x77);
  {
    CefRefPtr<MainClientHandler> handler(new MainClientHandler);
    EXPECT_EQ(g_mainClientHandler, handler.get());
    EXPECT_FALSE(handler->GetMainBrowser());
    EXPECT_EQ(handler->GetBrowserWindow(), nullptr);

    CefRefPtr<StubBrowser> browser(new StubBrowser(window));
    handler->OnAfterCreated(browser);
    EXPECT_TRUE(QuitsMessageLoop([&] { handler->OnBeforeClose(browser); }));
    EXPECT_EQ(handler->GetMainBrowser().get(), static_cast<CefBrowser*>(browser.get()));
    EXPECT_EQ(handler->GetBrowserWindow(), window);
  }
  // The block's end dropped the test's reference to the handler, and the global must not outlive
  // it.
  EXPECT_EQ(g_mainClientHandler, nullptr);
}

// With two browsers the loop ends only when both have closed, in either order.
TEST(MainClientHandlerTest, QuitsOnlyWhenTheLastBrowserCloses) {
  // In the false pass the second browser, which is the recorded main one, closes first, and the
  // loop must still go on.
  for (bool first_closes_first : {true, false}) {
    CefRefPtr<MainClientHandler> handler(new MainClientHandler);
    CefRefPtr<StubBrowser> first(new StubBrowser), second(new StubBrowser);
    handler->OnAfterCreated(first);
    handler->OnAfterCreated(second);
    EXPECT_EQ(handler->GetMainBrowser().get(), static_cast<CefBrowser*>(second.get()));

    CefRefPtr<StubBrowser> closes_first = first_closes_first ? first : second;
    CefRefPtr<StubBrowser> closes_last = first_closes_first ? second : first;
    EXPECT_FALSE(QuitsMessageLoop([&] { handler->OnBeforeClose(closes_first); }));
    // A browser that is not in the list changes nothing.
    EXPECT_FALSE(QuitsMessageLoop([&] { handler->OnBeforeClose(new StubBrowser); }));
    // One browser is still listed here. A handler that merely counted closes would have gone from
    // 1 to 0 on the unlisted browser and quit too early.
    EXPECT_TRUE(QuitsMessageLoop([&] { handler->OnBeforeClose(closes_last); }));
  }
}

// The close goes ahead as the runtime's default.
TEST(MainClientHandlerTest, LetsCloseProceed) {
  CefRefPtr<MainClientHandler> handler(new MainClientHandler);
  EXPECT_FALSE(handler->DoClose(new StubBrowser));
}
