// Which file of the web app's folder a korvo://app address names. Nothing
// outside the folder is ever opened: a segment that is "." or "..", or holds
// '/', '\' or NUL once decoded, refuses the address, and a file whose real
// path (links followed) is not inside the folder's real path is not there.
// Addresses come from pages, which are untrusted; the folder is the app's.
#pragma once

#include <QString>
#include <string>

namespace korvo::cef {

struct AppFile {
  enum class Kind {
    kFile,     // a regular file inside the folder, open in descriptor
    kMissing,  // no such file inside the folder
    kRefused,  // an address no file of the folder can have
  };
  Kind kind = Kind::kRefused;
  // The path inside the folder that the address names ("assets/x.js"); for
  // a folder, its index.html.
  std::string relative;
  // The open file (kFile), the caller's to close; else -1.
  int descriptor = -1;
};

// The file that the address's path (percent-encoded, as in the address)
// names in the folder root. A path ending in '/' names the folder's
// index.html. With route_fallback (a request for a document), a path that
// names no file and whose last segment has no '.' (a history router's
// route, not a file's name) gives the app's index.html, as the servers of
// bundlers' previews do; relative is then "index.html".
AppFile FindAppFile(const std::string& root, const QString& encoded_path, bool route_fallback);

}  // namespace korvo::cef
