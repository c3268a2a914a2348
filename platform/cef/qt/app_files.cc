#include "qt/app_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>
#include <cstdlib>

namespace korvo::cef {
namespace {

constexpr char kIndexName[] = "index.html";

// The real path of an existing path, links followed; empty when it has none.
std::string RealPath(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (!real) return std::string();
  std::string result(real);
  std::free(real);
  return result;
}

// The regular file at root/relative if its real path is inside root's, open
// for reading; else -1. A link is followed only to check where it leads: the
// file opened is the real path, and is never a link itself. The file system
// may change between the check and the open only by the app folder's owner,
// who decides what the app is anyway.
int OpenInside(const std::string& root, const std::string& relative) {
  const std::string real_root = RealPath(root);
  const std::string real_file = RealPath(root + "/" + relative);
  if (real_root.empty() || real_file.compare(0, real_root.size() + 1, real_root + "/") != 0)
    return -1;
  // Non-blocking: a named pipe in the folder must not stall the engine.
  const int descriptor = open(real_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat facts {};
  if (fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

bool IsHostileSegment(const QByteArray& segment) {
  return segment == "." || segment == ".." || segment.contains('/') || segment.contains('\\') ||
         segment.contains('\0');
}

}  // namespace

AppFile FindAppFile(const std::string& root, const QString& encoded_path, bool route_fallback) {
  AppFile file;
  const QStringList segments = encoded_path.split(QLatin1Char('/'));
  std::string last;
  for (const QString& encoded : segments) {
    const QByteArray segment = QByteArray::fromPercentEncoding(encoded.toLatin1());
    if (IsHostileSegment(segment)) return file;
    last = segment.toStdString();
    if (last.empty()) continue;
    file.relative += (file.relative.empty() ? "" : "/") + last;
  }
  if (last.empty()) file.relative += (file.relative.empty() ? "" : "/") + std::string(kIndexName);
  file.kind = AppFile::Kind::kMissing;
  if (root.empty()) return file;
  file.descriptor = OpenInside(root, file.relative);
  if (file.descriptor < 0 && route_fallback && last.find('.') == std::string::npos) {
    file.descriptor = OpenInside(root, kIndexName);
    if (file.descriptor >= 0) file.relative = kIndexName;
  }
  if (file.descriptor >= 0) file.kind = AppFile::Kind::kFile;
  return file;
}

}  // namespace korvo::cef
