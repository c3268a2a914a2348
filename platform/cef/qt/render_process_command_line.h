// The command line of a render process the engine started.
#pragma once

#include <QtGlobal>

#include "cef/cef_command_line.h"

namespace korvo::cef {

// Read from /proc/<pid>/cmdline, with --type=renderer: Chromium forks
// renderers from its zygote, so their own command line still says
// --type=zygote. A process that has gone gives only --type=renderer.
CefRefPtr<CefCommandLine> RenderProcessCommandLine(qint64 pid);

}  // namespace korvo::cef
