// The content type a korvo://app file is served with, by its name. A fixed
// table for what web apps ship, so that a module script or a WebAssembly
// module works whatever the system's MIME database says (or whether it is
// there at all); the database for the rest.
#pragma once

#include <QByteArray>
#include <string>

namespace korvo::cef {

// "text/javascript" for "assets/x.mjs", "application/wasm" for "m.wasm";
// "application/octet-stream" for a name nothing knows.
QByteArray MimeTypeForFileName(const std::string& name);

}  // namespace korvo::cef
