// Marks a browser as inside the engine's load signal for a scope.
#pragma once

#include "cef/qt/browser.h"

namespace korvo::cef {

// Lives on the stack of a load callback; the browser outlives it.
class LoadSignalScope {
 public:
  explicit LoadSignalScope(Browser* browser) : browser_(browser) { browser_->EnterLoadSignal(); }
  ~LoadSignalScope() { browser_->LeaveLoadSignal(); }
  LoadSignalScope(const LoadSignalScope&) = delete;
  LoadSignalScope& operator=(const LoadSignalScope&) = delete;

 private:
  Browser* const browser_;
};

}  // namespace korvo::cef
