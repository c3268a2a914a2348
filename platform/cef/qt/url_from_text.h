// The address a browser loads for the text the system hands it.
#pragma once

#include <QString>
#include <QUrl>

namespace korvo::cef {

// A plain absolute path becomes a file URL; anything else is read as a user
// would type it into an address bar.
QUrl UrlFromText(const QString& text);

}  // namespace korvo::cef
