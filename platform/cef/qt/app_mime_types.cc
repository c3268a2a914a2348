/*
 * Finds a content type from a file's name alone. The extension is lower-cased and looked up in a
 * constant table first, and a name the table lacks falls through to Qt's MIME database.
 */
#include "qt/app_mime_types.h"

#include <QMimeDatabase>
#include <QString>

namespace korvo::cef {
namespace {

// The extension is written in lower case without its dot, since the lookup compares it exactly
// with the lower-cased end of the name.
struct Extension {
  const char* extension;
  const char* type;
};

// Blink runs a module script only with a JavaScript type and compiles
// streamed WebAssembly only as application/wasm.
constexpr Extension kWebTypes[] = {
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"cjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"txt", "text/plain"},
    {"xml", "application/xml"},
    {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},
    {"wav", "audio/wav"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
    {"pdf", "application/pdf"},
};

}  // namespace

QByteArray MimeTypeForFileName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot counts only after the last slash, so "v1.2/LICENSE" has no extension. "app.js.map" gives
  // "map", and "assets/App.MJS" gives "mjs".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    const QByteArray extension = QByteArray::fromStdString(name.substr(dot + 1)).toLower();
    for (const Extension& known : kWebTypes) {
      if (extension == known.extension) return known.type;
    }
  }
  // MatchExtension keeps the database to the name, so no file content is read.
  return QMimeDatabase()
      .mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension)
      .name()
      .toLatin1();
}

}  // namespace korvo::cef
