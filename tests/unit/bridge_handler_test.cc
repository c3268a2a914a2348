/*
 * Sends calls by name through the bridge handler and checks two outcomes: the boolean answer, and
 * the scripts or page loads recorded by a stub main browser. The fixture registers the stub with
 * the client handler; the bridge is handed neither of them, so registration has to come before the
 * first call.
 */
#include "bridge/bridge_handler.h"

#include <gtest/gtest.h>

#include "client/main_client_handler.h"
#include "shell/module_directory.h"
#include "support/stub_browser.h"

using korvo::test::StubBrowser;

namespace {

struct Call {
  const char* name;
  CefV8ValueList values;
};

class BridgeHandlerTest : public testing::Test {
 protected:
  BridgeHandlerTest() { handler_->OnAfterCreated(main_browser_); }

  // The return value and exception text are dropped, so tests judge a call by its boolean and the
  // stub's records.
  bool Execute(const Call& call) {
    CefRefPtr<CefV8Value> retval;
    CefString exception;
    return bridge_->Execute(call.name, nullptr, call.values, retval, exception);
  }

  CefRefPtr<BridgeHandler> bridge_ = new BridgeHandler;
  CefRefPtr<MainClientHandler> handler_ = new MainClientHandler;
  CefRefPtr<StubBrowser> main_browser_ = new StubBrowser;
};

CefRefPtr<CefV8Value> Int(int value) { return CefV8Value::CreateInt(value); }
CefRefPtr<CefV8Value> Str(const char* value) { return CefV8Value::CreateString(value); }
CefRefPtr<CefV8Value> Undefined() { return CefV8Value::CreateUndefined(); }

}  // namespace

// Close notifies the main page whatever the types, and only with two values.
TEST_F(BridgeHandlerTest, CloseNotifiesTheMainPage) {
  // A first value that is not an int is sent as 0, even "7" or 2.5, and a second that is not a
  // string as ''. The apostrophe must arrive escaped, or it would end the script's string early.
  const struct {
    Call call;
    bool result;
    std::vector<std::string> scripts;
  } cases[] = {
      {{"Close", {Int(7), Str("it's")}}, true, {"OnCloseEvent(7,'it\\'s')"}},
      {{"Close", {Int(1), Undefined()}}, true, {"OnCloseEvent(1,'')"}},
      {{"Close", {Str("7"), Int(3)}}, true, {"OnCloseEvent(0,'')"}},
      {{"Close", {CefV8Value::CreateDouble(2.5), Str("x")}}, true, {"OnCloseEvent(0,'x')"}},
      {{"Close", {Int(1)}}, false, {}},
      {{"Close", {Int(1), Str("a"), Str("b")}}, false, {}},
  };
  for (const auto& c : cases) {
    // The stub keeps adding to this list, so without clearing, the second row would also see the
    // first row's script.
    main_browser_->frame->scripts.clear();
    EXPECT_EQ(Execute(c.call), c.result) << c.call.values.size();
    EXPECT_EQ(main_browser_->frame->scripts, c.scripts);
  }
}

// BackIndex loads the start page in the main browser and answers false.
TEST_F(BridgeHandlerTest, BackIndexLoadsTheStartPage) {
  EXPECT_FALSE(Execute({"BackIndex", {Int(1)}}));
  // Comparing the whole list also rules out a second load.
  EXPECT_EQ(main_browser_->frame->loaded_urls,
            std::vector<std::string>{CefString(StartPageAddress()).ToString()});
}

// Unknown names and wrong PopWindow counts answer false; wrong PopWindow
// types answer true (that they open nothing is BridgeTest's, with a real
// popup to open).
TEST_F(BridgeHandlerTest, AnswersOtherCallsByTheTable) {
  const struct {
    Call call;
    bool result;
  } cases[] = {
      {{"flashmemory", {}}, false},
      {{"Unknown", {}}, false},
      {{"", {}}, false},
      {{"PopWindow", {Int(800), Int(600), Str("u")}}, false},
      {{"PopWindow", {Int(800), Int(600), Str("u"), Str("t"), Str("x")}}, false},
      {{"PopWindow", {CefV8Value::CreateDouble(800.5), Int(600), Str("u"), Str("t")}}, true},
      {{"PopWindow", {Str("800"), Int(600), Str("u"), Str("t")}}, true},
      {{"PopWindow", {Int(800), Int(600), Str("u"), Undefined()}}, true},
      {{"CloseWindow", {Int(1)}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Execute(c.call), c.result) << c.call.name;
  // Nothing is cleared between rows, so a script or load from any of them fails here.
  EXPECT_TRUE(main_browser_->frame->scripts.empty());
  EXPECT_TRUE(main_browser_->frame->loaded_urls.empty());
}
