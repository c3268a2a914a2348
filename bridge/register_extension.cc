// Registering cef.korvo when the script engine starts.
#include <cstdio>

#include "bridge/bridge_handler.h"
#include "bridge/extension_source.h"
#include "browser_app/browser_app.h"

void BrowserApp::OnWebKitInitialized() {
  std::printf("OnContextCreated:%s\n", "ffff");
  std::fflush(stdout);
  const CefString source(kExtensionSource);
  // Made only when none exists yet, so a repeated call registers the same handler and does not
  // create a second one.
  if (!bridge_handler_) bridge_handler_ = new BridgeHandler;
  CefRegisterExtension(kExtensionName, source, bridge_handler_);
}
