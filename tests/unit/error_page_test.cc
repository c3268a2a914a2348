#include "client/error_page.h"

#include <gtest/gtest.h>

#include "client/main_client_handler.h"
#include "support/stub_browser.h"

using korvo::test::StubBrowser;

// Address and text are written as HTML text; the code in plain decimal.
TEST(ErrorPageTest, WritesAddressAndTextAsHtmlText) {
  const std::string head = "<html><body bgcolor=\"white\"><h2>Failed to load URL ";
  const std::string tail = ").</h2></body></html>";
  const struct {
    std::string url;
    std::string text;
    int code;
    std::string page;
  } cases[] = {
      {"http://127.0.0.1:9/", "net::ERR_CONNECTION_REFUSED", -102,
       head + "http://127.0.0.1:9/ with error net::ERR_CONNECTION_REFUSED (-102" + tail},
      // An empty text leaves two blanks before the parenthesis.
      {"file:///x", "", -6, head + "file:///x with error  (-6" + tail},
      {"", "", 0, head + " with error  (0" + tail},
      {"http://h/?a=1&b=<script>alert('x')</script>\"", "a & b", 7,
       head +
           "http://h/?a=1&amp;b=&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;&quot; with error "
           "a &amp; b (7" +
           tail},
      {"http://\xe4\xbe\x8b\xe5\xad\x90.cn/", "\xe9\x94\x99", -2147483647 - 1,
       head + "http://\xe4\xbe\x8b\xe5\xad\x90.cn/ with error \xe9\x94\x99 (-2147483648" + tail},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildErrorPage(c.url, c.text, c.code), c.page) << c.url;
}

// A failed load shows the page in the failed frame at the failed address; an
// aborted one shows nothing.
TEST(ErrorPageTest, LoadErrorShowsThePageUnlessAborted) {
  CefRefPtr<MainClientHandler> handler(new MainClientHandler);
  CefRefPtr<StubBrowser> browser(new StubBrowser);
  handler->OnLoadError(browser, browser->frame, ERR_ABORTED, "net::ERR_ABORTED", "http://a/");
  EXPECT_TRUE(browser->frame->loaded_strings.empty());

  handler->OnLoadError(browser, browser->frame, ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED",
                       "http://no.such.host/");
  ASSERT_EQ(browser->frame->loaded_strings.size(), 1u);
  EXPECT_EQ(browser->frame->loaded_strings[0].url, "http://no.such.host/");
  EXPECT_EQ(browser->frame->loaded_strings[0].html,
            BuildErrorPage("http://no.such.host/", "net::ERR_NAME_NOT_RESOLVED", -105));
}

// Every load end writes the line, whatever the status.
TEST(ErrorPageTest, EveryLoadEndWritesTheDiagnosticLine) {
  CefRefPtr<MainClientHandler> handler(new MainClientHandler);
  CefRefPtr<StubBrowser> browser(new StubBrowser);
  testing::internal::CaptureStdout();
  handler->OnLoadEnd(browser, browser->frame, 200);
  handler->OnLoadEnd(browser, browser->frame, 404);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "str   =   OnBeforePopup END\n str   =   OnBeforePopup END\n ");
}
