// A script value handed to a native function.
#pragma once

#include "cef/cef_v8.h"

namespace korvo::cef {

// Immutable once made; shared freely.
class V8Value : public CefV8Value {
 public:
  enum class Type { kUndefined, kNull, kBool, kNumber, kString, kObject };

  V8Value(Type type, bool boolean, double number, CefString text);

  // CefV8Value methods:
  bool IsValid() override;
  bool IsUndefined() override;
  bool IsNull() override;
  bool IsBool() override;
  bool IsInt() override;
  bool IsDouble() override;
  bool IsString() override;
  bool IsObject() override;
  bool GetBoolValue() override;
  int GetIntValue() override;
  double GetDoubleValue() override;
  CefString GetStringValue() override;

 private:
  const Type type_;
  const bool boolean_;
  const double number_;  // every number, as the script engine holds it
  const CefString text_;

  IMPLEMENT_REFCOUNTING(V8Value);
};

// Whether a number is a 32-bit integer as the script engine sees it: no
// fraction, within [-2^31, 2^31), and not -0 (nor NaN).
bool IsInt32(double number);

}  // namespace korvo::cef
