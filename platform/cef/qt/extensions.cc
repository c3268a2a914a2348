#include "cef/qt/extensions.h"

#include "cef/qt/engine.h"
#include "cef/qt/qt_string.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

ExtensionRegistry& Extensions() {
  static ExtensionRegistry registry;
  return registry;
}

}  // namespace korvo::cef

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  if (!Extensions().Register(ToQString(extension_name), ToQString(javascript_code), handler))
    return false;
  // Pages made from now on get the new script; the bridge reaches each frame
  // at its creation.
  if (Engine* engine = Engine::Get()) engine->InstallBridgeScript();
  return true;
}
