// Serves the native functions of cef.korvo.
#pragma once

#include "cef/cef_v8.h"

// Keeps no data between calls beyond its reference count, so a single instance can serve all five
// functions.
class BridgeHandler : public CefV8Handler {
 public:
  // CefV8Handler methods:
  bool Execute(const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override;

 private:
  // Takes width, height, address and title, in that order.
  bool PopWindow(const CefV8ValueList& arguments);
  bool Close(const CefV8ValueList& arguments);
  bool CloseWindow();
  bool BackIndex();

  IMPLEMENT_REFCOUNTING(BridgeHandler);
};
