#include "qt/download_file_name.h"

#include <QChar>
#include <QList>

namespace korvo::cef {
namespace {

// Within the 255 bytes of a file name, room for what is added to it later: a
// " (12)" before the extension where the name is taken, and ".download" on the
// file being written.
constexpr qsizetype kMaxNameBytes = 200;
// A longer tail after the last dot is cut like the rest of the name.
constexpr qsizetype kMaxExtensionBytes = 16;

using CodePoints = QList<char32_t>;

// Characters that do not belong in a name: controls (NUL, newline, escape),
// formatting that reorders or hides text (U+202E, U+2066, U+200B ...), line
// and paragraph separators, and noncharacters.
bool IsUnsafe(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return true;
    default:
      return QChar::isNonCharacter(c);
  }
}

qsizetype Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

qsizetype Utf8Bytes(const CodePoints& text) {
  qsizetype bytes = 0;
  for (char32_t c : text) bytes += Utf8Bytes(c);
  return bytes;
}

// The last path component, with its unsafe characters dropped.
CodePoints PlainName(const QString& suggested_name) {
  CodePoints name;
  // toUcs4 turns a lone surrogate into U+FFFD.
  for (char32_t c : suggested_name.toUcs4()) {
    if (c == '/' || c == '\\')
      name.clear();
    else if (!IsUnsafe(c))
      name.append(c);
  }
  return name;
}

// Without leading dots and spaces (a hidden file, "." and ".." have none left)
// and without trailing spaces.
CodePoints Trimmed(CodePoints name) {
  qsizetype start = 0;
  while (start < name.size() && (name[start] == '.' || QChar::isSpace(name[start]))) ++start;
  qsizetype end = name.size();
  while (end > start && QChar::isSpace(name[end - 1])) --end;
  return name.mid(start, end - start);
}

// At most max_bytes of UTF-8, cut between code points.
CodePoints CutToBytes(const CodePoints& text, qsizetype max_bytes) {
  qsizetype bytes = 0;
  qsizetype kept = 0;
  while (kept < text.size() && bytes + Utf8Bytes(text[kept]) <= max_bytes)
    bytes += Utf8Bytes(text[kept++]);
  return text.first(kept);
}

// The name cut to kMaxNameBytes, keeping a short extension whole.
CodePoints Shortened(const CodePoints& name) {
  if (Utf8Bytes(name) <= kMaxNameBytes) return name;
  const qsizetype dot = name.lastIndexOf(U'.');
  const CodePoints extension = dot > 0 ? name.mid(dot) : CodePoints();
  const qsizetype extension_bytes = Utf8Bytes(extension);
  if (extension.isEmpty() || extension_bytes > kMaxExtensionBytes + 1)
    return Trimmed(CutToBytes(name, kMaxNameBytes));
  return Trimmed(CutToBytes(name.first(dot), kMaxNameBytes - extension_bytes)) + extension;
}

}  // namespace

QString SafeDownloadFileName(const QString& suggested_name) {
  const CodePoints name = Shortened(Trimmed(PlainName(suggested_name)));
  if (name.isEmpty()) return QStringLiteral("download");
  return QString::fromUcs4(name.constData(), name.size());
}

}  // namespace korvo::cef
