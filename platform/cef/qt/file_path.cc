/*
 * Turns paths into bytes, URLs or names for Qt, and splits on whether the bytes are valid UTF-8,
 * because a QString conversion would alter the others.
 */
#include "qt/file_path.h"

#include <fcntl.h>

#include <QByteArray>
#include <QByteArrayView>

#include "win/file_names.h"

namespace korvo::cef {
namespace {

bool IsUtf8(std::string_view bytes) {
  return QByteArrayView(bytes.data(), qsizetype(bytes.size())).isValidUtf8();
}

}  // namespace

std::string FileNameBytes(const CefString& path) {
  return korvo::win::FileNameFromWide(path.ToWString());
}

QUrl FileUrl(const std::string& path) {
  if (IsUtf8(path)) return QUrl::fromLocalFile(QString::fromStdString(path));
  // Slashes are exempt from the encoding so the path keeps its structure; a byte FF becomes %FF.
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

QString QtFilePath(const std::string& path) {
  if (IsUtf8(path)) return QString::fromStdString(path);
  // The first separator after which the rest is UTF-8 ends the folder to open.
  std::size_t cut = path.find('/', 1);
  // For /a/<FF>/b the cut moves from 2 to 4: folder /a/<FF>, rest /b. With the bad byte in the
  // last name no cut is left, and the whole path must itself be a directory.
  while (cut != std::string::npos && !IsUtf8(std::string_view(path).substr(cut)))
    cut = path.find('/', cut + 1);
  const std::string folder = path.substr(0, cut);
  const int descriptor = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return QString();
  const std::string rest = cut == std::string::npos ? std::string() : path.substr(cut);
  return QStringLiteral("/proc/self/fd/%1").arg(descriptor) + QString::fromStdString(rest);
}

}  // namespace korvo::cef
