/*
 * Calls the korvoTest functions from a page and checks what reaches the native handler. The
 * fixture loads a page from a loopback server; each test then evaluates script and waits for the
 * app's extension_handler to record a call, as the end of the script does not show that the
 * handler has run. Where calls must be ignored, the test sends a good one afterwards and checks
 * that it is the only one recorded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine_support.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Gives each test its own window, server, client and browser. Members are destroyed in reverse
// order, so the browser and client references go before the server and the parent window.
class ScriptBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = StartEngine();
    ASSERT_NE(app_, nullptr);
    server_.Serve("/page", {200, "text/html", "<title>bridge</title><p>bridge</p>"});
    browser_ = OpenBrowser(parent_, client_, server_.Url("/page").toString().toStdString());
    ASSERT_TRUE(browser_);
    // Without this wait a test's script could run before /page is in place.
    ASSERT_TRUE(WaitUntil([&] { return !client_->load_ends.empty(); }));
    // The list belongs to the app's handler, not to the fixture, so entries left by an earlier
    // test would upset checks that expect exactly one call.
    calls().clear();
  }

  // Returns the live list, not a copy, so waits on its size see new calls arrive. It needs app_,
  // which SetUp checks first.
  std::vector<RecordingV8Handler::Call>& calls() { return app_->extension_handler->calls; }

  // Calls korvoTest.Record from the page and waits for Execute.
  const RecordingV8Handler::Call* Record(const QString& arguments) {
    // Taken before the script runs, so a call delivered during Evaluate still counts as new; taken
    // afterwards, it could include that call and the wait would time out.
    const size_t before = calls().size();
    Evaluate(browser_, "korvoTest.Record(" + arguments + ")");
    if (!WaitUntil([&] { return calls().size() > before; })) return nullptr;
    // Points into the handler's list, so it holds only until another call is recorded or the list
    // is cleared. Finish with one result before calling Record again.
    return &calls().back();
  }

  TestApp* app_ = nullptr;
  ParentWindow parent_;
  LoopbackHttpServer server_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
  CefRefPtr<CefBrowser> browser_;
};

// Numbers keep their script type: int32 for 800 and 800.0 and the int32
// limits; double for fractions, 2^31, -0 and NaN; text stays text; missing
// values are undefined.
TEST_F(ScriptBridgeTest, NativeCallCarriesTypedValues) {
  // The last two values sit on either side of the int32 range: 2147483648 is one above the maximum
  // and arrives as a double, while -2147483648 is the minimum and stays an int.
  const auto* call = Record("800, 800.0, 800.5, '800', -0, NaN, 2147483648, -2147483648");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->name, "Record");
  const CefV8ValueList& v = call->arguments;
  ASSERT_EQ(v.size(), 8u);
  EXPECT_TRUE(v[0]->IsInt());
  EXPECT_EQ(v[0]->GetIntValue(), 800);
  EXPECT_TRUE(v[1]->IsInt());
  EXPECT_TRUE(v[2]->IsDouble());
  EXPECT_EQ(v[2]->GetDoubleValue(), 800.5);
  EXPECT_TRUE(v[3]->IsString());
  EXPECT_FALSE(v[3]->IsInt());
  EXPECT_EQ(v[3]->GetStringValue().ToString(), "800");
  EXPECT_TRUE(v[4]->IsDouble());
  EXPECT_TRUE(std::signbit(v[4]->GetDoubleValue()));
  EXPECT_TRUE(std::isnan(v[5]->GetDoubleValue()));
  EXPECT_FALSE(v[6]->IsInt());
  EXPECT_EQ(v[6]->GetDoubleValue(), 2147483648.0);
  EXPECT_TRUE(v[7]->IsInt());
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(v[7]->GetIntValue(), -2147483647 - 1);

  call = Record("null, true, {a: 1}, [1, 2], function() {}, \"it's \\u4e2d\\ud800\"");
  ASSERT_NE(call, nullptr);
  const CefV8ValueList& w = call->arguments;
  // Six values were sent but eight arrive; the two left out are the undefined ones at w[6] and
  // w[7].
  ASSERT_EQ(w.size(), 8u);
  EXPECT_TRUE(w[0]->IsNull());
  EXPECT_TRUE(w[1]->IsBool() && w[1]->GetBoolValue());
  EXPECT_TRUE(w[2]->IsObject());
  EXPECT_TRUE(w[3]->IsObject());
  EXPECT_TRUE(w[4]->IsObject());
  EXPECT_EQ(w[5]->GetStringValue().ToString16(), std::u16string(u"it's \u4e2d") + char16_t(0xD800));
  EXPECT_TRUE(w[6]->IsUndefined());
  EXPECT_TRUE(w[7]->IsUndefined());
}

// A page that redefines the globals the bridge relies on cannot break it.
TEST_F(ScriptBridgeTest, SurvivesRedefinedGlobals) {
  // The script's last value is true only when every redefinition ran.
  const QVariant redefined =
      Evaluate(browser_,
               "JSON = null; Array.prototype.push = null; Array.prototype.join = null;"
               "Function.prototype.call = null; Function.prototype.apply = null;"
               "Number.isInteger = function() { return false; }; Reflect.apply = null;"
               "String.prototype.toJSON = function() { return 'hijacked'; };"
               "qt = null; Object = null; __korvoNativeCall = null; true");
  ASSERT_EQ(redefined, QVariant(true));
  const auto* call = Record("7, 'text', 1.5");
  ASSERT_NE(call, nullptr);
  ASSERT_EQ(call->arguments.size(), 8u);
  // The page's Number.isInteger now answers false to everything, so a bridge that asked it would
  // not see 7 as an integer.
  EXPECT_TRUE(call->arguments[0]->IsInt());
  EXPECT_EQ(call->arguments[0]->GetIntValue(), 7);
  EXPECT_EQ(call->arguments[1]->GetStringValue().ToString(), "text");
  EXPECT_EQ(call->arguments[2]->GetDoubleValue(), 1.5);
}

// The bridge works again in the next document of the same page.
TEST_F(ScriptBridgeTest, WorksAfterNavigation) {
  server_.Serve("/next", {200, "text/html", "<title>next</title>"});
  browser_->GetMainFrame()->LoadURL(server_.Url("/next").toString().toStdString());
  // The load in SetUp left one entry, so the second marks the end of /next.
  ASSERT_TRUE(WaitUntil([&] { return client_->load_ends.size() == 2; }));
  const auto* call = Record("'after'");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->arguments[0]->GetStringValue().ToString(), "after");
}

// Sub-frames get the functions, but calls from them reach no handler.
TEST_F(ScriptBridgeTest, SubFrameCallsDoNothing) {
  Evaluate(browser_,
           "var f = document.createElement('iframe');"
           "f.srcdoc = '<script>korvoTest.Record(\\'frame\\');"
           "parent.document.title = \\'frame:\\' + typeof korvoTest.Record;</script>';"
           "document.body.appendChild(f); true");
  // The frame calls Record first and sets the title second, so this title shows both that the
  // function exists there and that the call was already made.
  ASSERT_TRUE(WaitUntil([&] { return client_->titles.back() == "frame:function"; }));
  const auto* call = Record("'main'");
  ASSERT_NE(call, nullptr);
  // The main frame's call was made after the frame's, so a count of one shows that the earlier
  // call was not recorded.
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(call->arguments[0]->GetStringValue().ToString(), "main");
}

// Native functions return undefined to the page.
TEST_F(ScriptBridgeTest, NativeCallsReturnUndefined) {
  // typeof gives text, which tells undefined from null, whose typeof is "object".
  EXPECT_EQ(Evaluate(browser_, "typeof korvoTest.Ping()").toString(), "undefined");
  ASSERT_TRUE(WaitUntil([&] { return !calls().empty(); }));
  EXPECT_EQ(calls().back().name, "Ping");
  EXPECT_TRUE(calls().back().arguments.empty());
}

// Messages written straight to the channel transport that are not well-formed
// native calls reach no handler, and the bridge keeps working after them.
TEST_F(ScriptBridgeTest, MalformedMessagesChangeNothing) {
  // The entries depart from a good call in different places: the object, the function name, the
  // shape of the argument list, or a tag that does not fit its value, such as int32 with 1.5. In
  // the oversized one the 16777216 letters alone equal 1 << 24, so the JSON around them takes it
  // over the limit. Each send has its own try, so an exception from one does not keep the rest
  // from going out.
  const QVariant sent = Evaluate(browser_, R"JS(
    var t = qt.webChannelTransport;
    var o = '"korvoNativeBridge"';
    var bad = [
      'not json', '{}', '[]', '{"type":6}', 'null',
      '{"type":6,"object":"nobody","method":"invoke","id":1,"args":["Record",[]]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":2,"args":["Unknown",[]]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":3,"args":["Record",{"a":1}]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":4,"args":["Record",[["int32",1.5]]]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":5,"args":["Record",[["evil"]]]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":6,"args":["Record"]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":7,"args":[5,{"a":1}]}',
      // Over the size limit (1 << 24).
      '{"type":6,"object":' + o + ',"method":"invoke","id":8,"args":["Record",[["string","' +
          'x'.repeat(16777216) + '"]]]}',
      // The arguments as JSON text inside the message, not as an array.
      '{"type":6,"object":' + o + ',"method":"invoke","id":11,"args":["Record","[]"]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":12,"args":["Record","{"]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":13,"args":["Record","[[\\"int32\\",1]]"]}',
      '{"type":6,"object":' + o + ',"method":"invoke","id":14,"args":["Record",null]}',
      '{"type":6,"object":' + o + ',"method":"deleteLater","id":9,"args":[]}',
      '{"type":6,"object":' + o + ',"method":"destroyed","id":10,"args":[]}',
    ];
    for (var i = 0; i < bad.length; i++) { try { t.send(bad[i]); } catch (e) {} }
    true;
  )JS");
  ASSERT_EQ(sent, QVariant(true));
  const auto* call = Record("42");
  ASSERT_NE(call, nullptr);
  // Only the call with 42 may be here; an entry from the list above would raise the count.
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(call->arguments[0]->GetIntValue(), 42);
}

}  // namespace
}  // namespace korvo::test
