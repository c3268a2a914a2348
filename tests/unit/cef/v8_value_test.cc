/*
 * Makes script values with the CefV8Value factories and reads them back through the type checks
 * and getters. A number counts as int or double by its value, not by the factory used. A getter of
 * another type yields zero, false or an empty string instead of converting, except that an int
 * also reads as a double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cef/cef_v8.h"

namespace {

struct NumberCase {
  double value;
  bool is_int;
  const char* note;
};

// IsInt holds exactly for 32-bit integers, however the number was made;
// IsDouble for every other number.
TEST(V8ValueTest, IsIntOnlyForThirtyTwoBitIntegers) {
  // -0.0 compares equal to 0, so only its sign bit keeps it from passing as the int zero.
  const NumberCase cases[] = {
      {800, true, "integer"},
      {800.0, true, "integral double"},
      {0, true, "zero"},
      {-2147483648.0, true, "lowest int32"},
      {2147483647.0, true, "highest int32"},
      {800.5, false, "fraction"},
      {2147483648.0, false, "2^31"},
      {-2147483649.0, false, "below int32"},
      {-0.0, false, "negative zero"},
      {std::numeric_limits<double>::quiet_NaN(), false, "NaN"},
      {std::numeric_limits<double>::infinity(), false, "Infinity"},
  };
  for (const NumberCase& c : cases) {
    CefRefPtr<CefV8Value> value = CefV8Value::CreateDouble(c.value);
    EXPECT_EQ(value->IsInt(), c.is_int) << c.note;
    EXPECT_EQ(value->IsDouble(), !c.is_int) << c.note;
    // 800.5 must give 0, not 800. The cast runs only for ints, since converting NaN or 2^31 to int
    // is undefined in C++.
    EXPECT_EQ(value->GetIntValue(), c.is_int ? int(c.value) : 0) << c.note;
  }
  EXPECT_TRUE(CefV8Value::CreateInt(-5)->IsInt());
  EXPECT_EQ(CefV8Value::CreateInt(-5)->GetDoubleValue(), -5.0);
}

// Non-numbers are never ints, and each getter gives its zero value for other
// types, as CEF does.
TEST(V8ValueTest, GettersGiveZeroValuesForOtherTypes) {
  // Digits, so that a getter which parsed the text would return 800 and fail here.
  CefRefPtr<CefV8Value> text = CefV8Value::CreateString("800");
  EXPECT_TRUE(text->IsString());
  EXPECT_FALSE(text->IsInt());
  EXPECT_EQ(text->GetIntValue(), 0);
  EXPECT_EQ(text->GetDoubleValue(), 0.0);
  EXPECT_EQ(text->GetStringValue().ToString(), "800");

  const CefRefPtr<CefV8Value> others[] = {CefV8Value::CreateUndefined(), CefV8Value::CreateNull(),
                                          CefV8Value::CreateBool(true), CefV8Value::CreateObject(),
                                          CefV8Value::CreateInt(7)};
  for (const CefRefPtr<CefV8Value>& value : others) EXPECT_TRUE(value->GetStringValue().empty());
  // true does not turn into 1, nor 1 into true.
  EXPECT_EQ(CefV8Value::CreateBool(true)->GetIntValue(), 0);
  EXPECT_FALSE(CefV8Value::CreateInt(1)->GetBoolValue());
  EXPECT_TRUE(CefV8Value::CreateBool(true)->GetBoolValue());
}

// Each factory gives exactly one type.
TEST(V8ValueTest, EachFactoryGivesOneType) {
  EXPECT_TRUE(CefV8Value::CreateUndefined()->IsUndefined());
  EXPECT_FALSE(CefV8Value::CreateUndefined()->IsNull());
  EXPECT_TRUE(CefV8Value::CreateNull()->IsNull());
  EXPECT_FALSE(CefV8Value::CreateNull()->IsObject());
  EXPECT_TRUE(CefV8Value::CreateBool(false)->IsBool());
  EXPECT_TRUE(CefV8Value::CreateObject()->IsObject());
  EXPECT_FALSE(CefV8Value::CreateObject()->IsString());
  // NaN is unequal to itself, so an equality check would fail even on the right value.
  EXPECT_TRUE(std::isnan(
      CefV8Value::CreateDouble(std::numeric_limits<double>::quiet_NaN())->GetDoubleValue()));
}

}  // namespace
