// The script injected into every frame: a prelude that owns the channel to
// the runtime, then the registered extensions.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::cef {

// The name under which each page's channel publishes its BridgeEndpoint.
inline constexpr char kBridgeObjectName[] = "korvoNativeBridge";
// The global function the rewritten native declarations call.
inline constexpr char kBridgeSenderName[] = "__korvoNativeCall";

// The prelude captures, before any page script runs, everything it needs
// (the channel transport, Reflect.apply, JSON.stringify, ...), so a page that
// later redefines globals cannot break or intercept native calls. In frames
// without the transport (sub-frames) native functions exist and do nothing.
QString BridgePrelude();

// The prelude followed by the already rewritten extension sources.
QString BridgeScript(const QStringList& rewritten_sources);

}  // namespace korvo::cef
