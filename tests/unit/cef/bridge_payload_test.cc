#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

#include "qt/script_bridge.h"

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

}  // namespace
