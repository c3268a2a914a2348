// The process's script extensions (CefRegisterExtension).
#pragma once

#include "cef/qt/extension_registry.h"

namespace korvo::cef {

// The registry for the whole run; extensions may be registered before the
// engine starts. Main thread only.
ExtensionRegistry& Extensions();

}  // namespace korvo::cef
