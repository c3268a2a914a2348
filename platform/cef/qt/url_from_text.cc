/*
 * A leading slash alone decides, so '#' in a path stays literal.
 */
#include "cef/qt/url_from_text.h"

namespace korvo::cef {

QUrl UrlFromText(const QString& text) {
  if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(text);
  return QUrl::fromUserInput(text);
}

}  // namespace korvo::cef
