#include "popup/close_notification.h"

#include <gtest/gtest.h>

#include "client/main_client_handler.h"
#include "support/stub_browser.h"

using korvo::test::StubBrowser;

// Characters that would end or bend the string literal are escaped.
TEST(CloseNotificationTest, QuotesTheTextAsAScriptString) {
  const struct {
    int code;
    const wchar_t* text;
    const wchar_t* script;
  } cases[] = {
      {0, L"", L"OnCloseEvent(0,'')"},
      {7, L"it's", L"OnCloseEvent(7,'it\\'s')"},
      {-3, L"a\\b", L"OnCloseEvent(-3,'a\\\\b')"},
      {1, L"l1\nl2\rl3\u2028l4\u2029", L"OnCloseEvent(1,'l1\\nl2\\rl3\\u2028l4\\u2029')"},
      {2, L"</script>\"\u4e2d", L"OnCloseEvent(2,'</script>\"\u4e2d')"},
  };
  for (const auto& c : cases) EXPECT_EQ(CloseNotificationScript(c.code, c.text), c.script);
}

// The script runs in the main browser's main frame; sent before there is one,
// it is dropped, not kept for the main browser that comes later.
TEST(CloseNotificationTest, RunsInTheMainBrowser) {
  SendCloseNotification(1, L"no handler");
  CefRefPtr<MainClientHandler> handler(new MainClientHandler);
  SendCloseNotification(2, L"no browser");
  CefRefPtr<StubBrowser> browser(new StubBrowser);
  handler->OnAfterCreated(browser);
  SendCloseNotification(7, L"it's");
  EXPECT_EQ(browser->frame->scripts, std::vector<std::string>{"OnCloseEvent(7,'it\\'s')"});
}
