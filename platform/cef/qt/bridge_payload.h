// Reads the arguments of a native call as the bridge prelude sends them.
#pragma once

#include <QString>
#include <optional>

#include "cef/cef_v8.h"

namespace korvo::cef {

// Larger payloads are dropped unread: room for texts of several megabytes,
// not for a page that floods the bridge.
inline constexpr qsizetype kMaxBridgePayloadChars = 1 << 24;

// The payload is JSON text: an array of [tag] or [tag, value] with the tags
// undefined, null, object, bool, int32, double (a number or "NaN",
// "Infinity", "-Infinity", "-0") and string. Anything else (malformed text,
// unknown tags, wrong value types, oversized payloads) gives nothing.
std::optional<CefV8ValueList> ParseBridgePayload(const QString& payload);

}  // namespace korvo::cef
