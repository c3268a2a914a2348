/*
 * Rewrites in one pass from left to right: text between matches is copied unchanged, and copied
 * marks where the last match ended.
 */
#include "cef/qt/native_declarations.h"

#include <QRegularExpression>

namespace korvo::cef {

RewrittenExtension RewriteNativeDeclarations(const QString& source, const QString& sender) {
  static const QRegularExpression kDeclaration(
      QStringLiteral(R"(\bnative\s+function\s+([A-Za-z_$][A-Za-z0-9_$]*)\s*\(([^)]*)\)\s*;)"));
  RewrittenExtension result;
  qsizetype copied = 0;
  for (auto it = kDeclaration.globalMatch(source); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString name = match.captured(1);
    result.source += source.mid(copied, match.capturedStart() - copied);
    // With sender send, "native function add(a, b);" becomes "function add(a, b) { return
    // send("add", arguments); }".
    result.source += QStringLiteral("function %1(%2) { return %3(\"%1\", arguments); }")
                         .arg(name, match.captured(2).trimmed(), sender);
    copied = match.capturedEnd();
    // A name declared twice is rewritten both times but listed once.
    if (!result.native_names.contains(name)) result.native_names.append(name);
  }
  result.source += source.mid(copied);
  return result;
}

}  // namespace korvo::cef
