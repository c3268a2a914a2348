/*
 * Holds a script value as a type tag plus a slot for each kind of payload, filled by the Create
 * functions. Integers and doubles share one number type, and IsInt32 tells them apart by value at
 * each query. A getter asked for the wrong type returns false, zero or an empty string instead of
 * converting.
 */
#include "qt/v8_value.h"

#include <cmath>
#include <utility>

namespace korvo::cef {

bool IsInt32(double number) {
  if (!std::isfinite(number) || std::trunc(number) != number) return false;
  // 2147483647 passes and 2147483648 does not, which keeps the cast in GetIntValue within range.
  if (number < -2147483648.0 || number >= 2147483648.0) return false;
  // -0 compares equal to 0, so only the sign bit reveals it.
  return !(number == 0 && std::signbit(number));
}

V8Value::V8Value(Type type, bool boolean, double number, CefString text)
    : type_(type), boolean_(boolean), number_(number), text_(std::move(text)) {}

bool V8Value::IsValid() { return true; }
bool V8Value::IsUndefined() { return type_ == Type::kUndefined; }
bool V8Value::IsNull() { return type_ == Type::kNull; }
bool V8Value::IsBool() { return type_ == Type::kBool; }
bool V8Value::IsInt() { return type_ == Type::kNumber && IsInt32(number_); }
bool V8Value::IsDouble() { return type_ == Type::kNumber && !IsInt32(number_); }
bool V8Value::IsString() { return type_ == Type::kString; }
bool V8Value::IsObject() { return type_ == Type::kObject; }
bool V8Value::GetBoolValue() { return type_ == Type::kBool && boolean_; }
// A fraction is not truncated: 3.5 gives 0, not 3.
int V8Value::GetIntValue() { return IsInt() ? static_cast<int>(number_) : 0; }
double V8Value::GetDoubleValue() { return type_ == Type::kNumber ? number_ : 0.0; }
CefString V8Value::GetStringValue() { return type_ == Type::kString ? text_ : CefString(); }

}  // namespace korvo::cef

using korvo::cef::V8Value;

CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  return new V8Value(V8Value::Type::kUndefined, false, 0, {});
}
CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return new V8Value(V8Value::Type::kNull, false, 0, {});
}
CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  return new V8Value(V8Value::Type::kBool, value, 0, {});
}
CefRefPtr<CefV8Value> CefV8Value::CreateInt(int value) {
  return new V8Value(V8Value::Type::kNumber, false, value, {});
}
// The argument's type is not remembered: 3.0 made here answers true to IsInt and false to
// IsDouble.
CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return new V8Value(V8Value::Type::kNumber, false, value, {});
}
CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return new V8Value(V8Value::Type::kString, false, 0, value);
}
CefRefPtr<CefV8Value> CefV8Value::CreateObject() {
  return new V8Value(V8Value::Type::kObject, false, 0, {});
}
