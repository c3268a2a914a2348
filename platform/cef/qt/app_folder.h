// The web app's folder and the addresses of its files. The folder of the
// first plain path the shell loads (the start page's) is the root of
// korvo://app; later plain paths inside it get korvo://app addresses too
// (BackIndex, a popup of the app), paths elsewhere stay file URLs.
#pragma once

#include <QUrl>
#include <string>

namespace korvo::cef {

// Main thread only; kept by the engine.
class AppFolder {
 public:
  // The address for a plain absolute path. The first path given names the
  // folder. A path inside it gives korvo://app/<relative path>, a folder's
  // index.html its folder's address (the start page is korvo://app/, the
  // route "/" a history router expects); any other path its file URL.
  QUrl AddressOf(const std::string& path);

  // The folder, without a trailing '/'; empty until a path named it.
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// The path with "." and empty segments dropped and each ".." taking away the
// segment before it, as the file system would read it without links.
std::string CleanAbsolutePath(const std::string& path);

}  // namespace korvo::cef
