// Script values and native functions of script extensions.
#pragma once

#include <vector>

#include "cef/cef_base.h"
#include "cef/cef_string.h"

// A value a page passed to a native function.
class CefV8Value : public virtual CefBase {
 public:
  static CefRefPtr<CefV8Value> CreateUndefined();
  static CefRefPtr<CefV8Value> CreateNull();
  static CefRefPtr<CefV8Value> CreateBool(bool value);
  static CefRefPtr<CefV8Value> CreateInt(int value);
  static CefRefPtr<CefV8Value> CreateDouble(double value);
  static CefRefPtr<CefV8Value> CreateString(const CefString& value);
  // An object, array or function; its contents do not cross to native code.
  static CefRefPtr<CefV8Value> CreateObject();

  virtual bool IsValid() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  // A number that is a 32-bit integer: 800 and 800.0, not 800.5, 2^31 or -0.
  virtual bool IsInt() = 0;
  // A number that is not a 32-bit integer.
  virtual bool IsDouble() = 0;
  virtual bool IsString() = 0;
  virtual bool IsObject() = 0;

  // Each gives its type's zero value for a value of another type, except that
  // GetDoubleValue also reads integers.
  virtual bool GetBoolValue() = 0;
  virtual int GetIntValue() = 0;
  virtual double GetDoubleValue() = 0;
  virtual CefString GetStringValue() = 0;
};

using CefV8ValueList = std::vector<CefRefPtr<CefV8Value>>;

// Serves the native functions of an extension. Called on the main thread.
class CefV8Handler : public virtual CefBase {
 public:
  // A page called the native function name. Returns whether it was handled;
  // retval and exception are not carried back (native calls run
  // asynchronously and return undefined to the page).
  virtual bool Execute(const CefString& name, CefRefPtr<CefV8Value> object,
                       const CefV8ValueList& arguments, CefRefPtr<CefV8Value>& retval,
                       CefString& exception) = 0;
};

// Injects the extension's source into every frame of every page before the
// page's own scripts. Each "native function NAME();" declaration in it becomes
// a function that hands NAME and its arguments to the handler.
bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler);
