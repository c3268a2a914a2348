#include "cef/qt/script_bridge.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace {

using korvo::cef::ParseBridgeArguments;

// The arguments value as the web channel hands it to the endpoint: the JSON
// text read as one value.
QJsonValue Arguments(const char* json) {
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + json + "]");
  EXPECT_TRUE(document.isArray() && document.array().size() == 1) << "not one JSON value: " << json;
  return document.array().at(0);
}

// Every tag the prelude sends becomes the matching value type.
TEST(BridgePayloadTest, ReadsEveryTag) {
  const auto arguments = ParseBridgeArguments(
      Arguments(R"([["undefined"],["null"],["object"],["bool",true],["int32",-2147483648],)"
                R"(["double",800.5],["double","NaN"],["double","-Infinity"],["double","-0"],)"
                R"(["string","it's \u4e2d"]])"));
  ASSERT_TRUE(arguments.has_value());
  ASSERT_EQ(arguments->size(), 10u);
  const CefV8ValueList& v = *arguments;
  EXPECT_TRUE(v[0]->IsUndefined());
  EXPECT_TRUE(v[1]->IsNull());
  EXPECT_TRUE(v[2]->IsObject());
  EXPECT_TRUE(v[3]->IsBool() && v[3]->GetBoolValue());
  EXPECT_TRUE(v[4]->IsInt());
  EXPECT_EQ(v[4]->GetIntValue(), -2147483647 - 1);
  EXPECT_TRUE(v[5]->IsDouble());
  EXPECT_EQ(v[5]->GetDoubleValue(), 800.5);
  EXPECT_TRUE(std::isnan(v[6]->GetDoubleValue()));
  EXPECT_EQ(v[7]->GetDoubleValue(), -INFINITY);
  EXPECT_TRUE(v[8]->IsDouble());
  EXPECT_TRUE(std::signbit(v[8]->GetDoubleValue()));
  EXPECT_EQ(v[9]->GetStringValue().ToString16(), u"it's \u4e2d");
}

// An empty call has no arguments.
TEST(BridgePayloadTest, EmptyArrayIsNoArguments) {
  const auto arguments = ParseBridgeArguments(Arguments("[]"));
  ASSERT_TRUE(arguments.has_value());
  EXPECT_TRUE(arguments->empty());
}

// Anything that is not exactly what the prelude sends is dropped whole.
TEST(BridgePayloadTest, RejectsMalformedPayloads) {
  const char* const bad[] = {
      "\"[]\"",                      // the array as text (JSON inside JSON)
      "null",                        // no array
      "{\"a\":1}",                   // not an array
      "[1]",                         // entry not an array
      "[[]]",                        // no tag
      "[[5,1]]",                     // tag not a string
      "[[\"mystery\"]]",             // unknown tag
      "[[\"int32\",1.5]]",           // int32 with a fraction
      "[[\"int32\",2147483648]]",    // int32 out of range
      "[[\"int32\",\"7\"]]",         // int32 as text
      "[[\"bool\",1]]",              // bool as a number
      "[[\"string\",5]]",            // string as a number
      "[[\"double\",\"pi\"]]",       // unknown special number
      "[[\"null\",1]]",              // value where none belongs
      "[[\"string\"]]",              // missing value
      "[[\"string\",\"a\",\"b\"]]",  // extra value
      "[[\"null\"],[\"bogus\"]]",    // one bad entry spoils the call
  };
  for (const char* payload : bad)
    EXPECT_FALSE(ParseBridgeArguments(Arguments(payload)).has_value()) << payload;
}

// A call over the size limit is dropped before any value is made.
TEST(BridgePayloadTest, RejectsOversizedPayloads) {
  const auto text_argument = [](qsizetype length) {
    return QJsonArray{QJsonArray{QStringLiteral("string"), QString(length, QLatin1Char('x'))}};
  };
  EXPECT_FALSE(ParseBridgeArguments(text_argument(korvo::cef::kMaxBridgePayloadChars)).has_value());
  EXPECT_TRUE(ParseBridgeArguments(text_argument(1000)).has_value());
}

using korvo::cef::ExtensionRegistry;

class NullHandler : public CefV8Handler {
 public:
  bool Execute(const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
               CefRefPtr<CefV8Value>&, CefString&) override {
    return false;
  }
  IMPLEMENT_REFCOUNTING(NullHandler);
};

// Native names resolve to the handler of the extension declaring them; the
// later declaration of a name wins; undeclared names have no handler.
TEST(ExtensionRegistryTest, BindsNativeNamesToHandlers) {
  ExtensionRegistry registry;
  CefRefPtr<CefV8Handler> first = new NullHandler();
  CefRefPtr<CefV8Handler> second = new NullHandler();
  ASSERT_TRUE(registry.Register("v8/one", "native function A(); native function B();", first));
  ASSERT_TRUE(registry.Register("v8/two", "native function B();", second));
  EXPECT_EQ(registry.HandlerFor("A"), first);
  EXPECT_EQ(registry.HandlerFor("B"), second);
  EXPECT_FALSE(registry.HandlerFor("C"));
  EXPECT_FALSE(registry.HandlerFor("invoke"));
}

// The script is the prelude, then each extension once, rewritten, in order of
// registration; registering a name again replaces its source.
TEST(ExtensionRegistryTest, ScriptHoldsPreludeThenExtensions) {
  ExtensionRegistry registry;
  CefRefPtr<CefV8Handler> handler = new NullHandler();
  registry.Register("v8/one", "var one = 1;", handler);
  registry.Register("v8/two", "var two = 2; native function T();", handler);
  registry.Register("v8/one", "var one = 11;", handler);
  const QString script = registry.Script();
  EXPECT_TRUE(script.startsWith(korvo::cef::BridgePrelude()));
  EXPECT_LT(script.indexOf("var one = 11;"), script.indexOf("var two = 2;"));
  EXPECT_FALSE(script.contains("var one = 1;"));
  EXPECT_TRUE(script.contains("function T() { return __korvoNativeCall(\"T\", arguments); }"));
}

// Registration needs a name and a handler.
TEST(ExtensionRegistryTest, RejectsMissingNameOrHandler) {
  ExtensionRegistry registry;
  EXPECT_FALSE(registry.Register("", "native function A();", new NullHandler()));
  EXPECT_FALSE(registry.Register("v8/x", "native function A();", nullptr));
  EXPECT_FALSE(registry.HandlerFor("A"));
}

using korvo::cef::RewriteNativeDeclarations;

struct RewriteCase {
  const char* source;
  const char* expected;
  QStringList names;
};

// Each declaration becomes a sending function; spacing and parameter lists
// vary; code around it is kept as it is.
TEST(NativeDeclarationsTest, RewritesEachDeclaration) {
  const RewriteCase cases[] = {
      {"native function A();", "function A() { return send(\"A\", arguments); }", {"A"}},
      {"x;  native   function  $b_1 ( ) ;y",
       "x;  function $b_1() { return send(\"$b_1\", arguments); }y",
       {"$b_1"}},
      {"native function F(a, b);", "function F(a, b) { return send(\"F\", arguments); }", {"F"}},
      {"var native_function = 1; nativefunction X();",
       "var native_function = 1; nativefunction X();",
       {}},
      {"native function A(); native function A();",
       "function A() { return send(\"A\", arguments); } function A() { return send(\"A\", "
       "arguments); }",
       {"A"}},
  };
  for (const RewriteCase& c : cases) {
    const auto rewritten = RewriteNativeDeclarations(QString::fromUtf8(c.source), "send");
    EXPECT_EQ(rewritten.source.toStdString(), c.expected) << c.source;
    EXPECT_EQ(rewritten.native_names, c.names) << c.source;
  }
}

// The system's extension: all five declarations rewritten, nothing else touched.
TEST(NativeDeclarationsTest, RewritesTheSystemExtension) {
  const QString source = QStringLiteral(
      "var cef;if (!cef)  cef = {};if (!cef.korvo)  cef.korvo = {};(function() { "
      "cef.korvo.FlashMemory = function() {    native function FlashMemory();    return "
      "FlashMemory();  }; cef.korvo.PopWindow = function(val1,val2,val3,val4) {    native "
      "function PopWindow();    return PopWindow(val1,val2,val3,val4);  }; cef.korvo.Close = "
      "function(val1,val2) {    native function Close();    return Close(val1,val2);  }; "
      "cef.korvo.CloseWindow = function() {    native function CloseWindow();    return "
      "CloseWindow();  }; cef.korvo.BackIndex = function() {    native function BackIndex();    "
      "return BackIndex();  };})();");
  const auto rewritten = RewriteNativeDeclarations(source, "__send");
  EXPECT_EQ(rewritten.native_names,
            QStringList({"FlashMemory", "PopWindow", "Close", "CloseWindow", "BackIndex"}));
  EXPECT_FALSE(rewritten.source.contains("native "));
  EXPECT_TRUE(rewritten.source.contains(
      "function PopWindow() { return __send(\"PopWindow\", arguments); }    return "
      "PopWindow(val1,val2,val3,val4);"));
  EXPECT_TRUE(rewritten.source.startsWith("var cef;if (!cef)  cef = {};"));
}

}  // namespace
