/*
 * Turns the application's switches and locale into the single blank-separated text that Qt
 * WebEngine reads from its environment variable.
 */
#include "cef/qt/chromium_flags.h"

#include <QRegularExpression>
#include <QStringList>

#include "cef/qt/qt_string.h"

namespace korvo::cef {

QString ChromiumLocale(const QString& locale) {
  QStringList parts = locale.trimmed().split(QRegularExpression(QStringLiteral("[-_]")));
  // Splitting an empty text still gives one empty part, so the first part is tested as well; "-US"
  // gives an empty locale too.
  if (parts.isEmpty() || parts.first().isEmpty()) return QString();
  parts[0] = parts[0].toLower();
  if (parts.size() > 1) parts[1] = parts[1].toUpper();
  return parts.join(QLatin1Char('-'));
}

QByteArray ChromiumFlags(const QByteArray& existing, const std::vector<CefString>& switches,
                         bool single_process, const QString& locale) {
  QStringList flags;
  if (!existing.trimmed().isEmpty()) flags.append(QString::fromLocal8Bit(existing.trimmed()));
  for (const CefString& item : switches) {
    QString text = ToQString(item);
    // Qt splits the variable at blanks unless the part is quoted.
    if (text.contains(QLatin1Char(' '))) {
      // Only the value is quoted, from the first '=' on: --user-agent=A B becomes --user-agent="A
      // B".
      const qsizetype equals = text.indexOf(QLatin1Char('='));
      if (equals > 0)
        text = text.left(equals + 1) + QLatin1Char('"') + text.mid(equals + 1) + QLatin1Char('"');
    }
    flags.append(text);
  }
  if (single_process) flags.append(QStringLiteral("--single-process"));
  // Normalising a locale that is already normalised leaves it unchanged, so callers may pass
  // either form.
  const QString lang = ChromiumLocale(locale);
  if (!lang.isEmpty()) flags.append(QStringLiteral("--lang=") + lang);
  return flags.join(QLatin1Char(' ')).toLocal8Bit();
}

}  // namespace korvo::cef
