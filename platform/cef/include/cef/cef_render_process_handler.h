#pragma once

#include "cef/cef_base.h"

// Render-side events. With the engine in this process they run on the main
// thread.
class CefRenderProcessHandler : public virtual CefBase {
 public:
  // The script engine is up; extensions registered now reach every page.
  virtual void OnWebKitInitialized() {}
};
