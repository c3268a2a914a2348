#include "qt/app_folder.h"

#include <QByteArray>
#include <vector>

#include "qt/app_origin.h"
#include "qt/file_path.h"

namespace korvo::cef {
namespace {

constexpr char kIndexName[] = "index.html";

}  // namespace

std::string CleanAbsolutePath(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string clean;
  for (const std::string& segment : segments) clean += "/" + segment;
  return clean.empty() ? "/" : clean;
}

QUrl AppFolder::AddressOf(const std::string& path) {
  const std::string clean = CleanAbsolutePath(path);
  if (root_.empty()) root_ = clean.substr(0, clean.rfind('/'));
  const std::string prefix = root_ + "/";
  if (root_.empty() || clean.compare(0, prefix.size(), prefix) != 0) return FileUrl(path);
  std::string relative = clean.substr(prefix.size());
  const std::size_t name = relative.rfind('/') == std::string::npos ? 0 : relative.rfind('/') + 1;
  if (relative.compare(name, std::string::npos, kIndexName) == 0) relative.erase(name);
  return QUrl::fromEncoded(QByteArray(kAppOrigin) + "/" +
                           QByteArray::fromStdString(relative).toPercentEncoding("/"));
}

}  // namespace korvo::cef
