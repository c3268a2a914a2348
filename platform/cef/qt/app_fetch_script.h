// fetch() for the web app's own files. Blink in Qt 6.4 runs fetch() only for
// the schemes it was told support it (Qt 6.6 tells it of custom schemes, 6.4
// cannot), so fetch('/data.json') from a korvo://app page fails. This script
// gives pages and workers of the app a fetch that answers requests for
// korvo://app addresses with XMLHttpRequest, which works there, as a real
// Response (status, headers with the content type, url, body), and leaves
// every other request to the engine's fetch. A missing file rejects with a
// TypeError, as a failed network request does. Service workers have no
// XMLHttpRequest, so the script leaves them alone.
//
// Pages get it before their own scripts run, in every frame of the app's
// origin. Dedicated and shared workers, which injected scripts do not reach,
// get it in front of their script as the app's scheme serves it. (Starting
// them from a blob that loads the script instead would give them the blob's
// address, and their relative addresses would no longer resolve.)
#pragma once

#include <QByteArray>
#include <QString>

class QWebEngineProfile;

namespace korvo::cef {

// The script's text; it does nothing outside the app's origin.
QString AppFetchScript();

// The worker's script with AppFetchScript() in front, on the same line so
// that the script's own lines keep their numbers; after a leading
// "use strict" directive, which must stay first to keep the script strict.
QByteArray WithAppFetch(const QByteArray& worker_script);

// Puts the script into every frame of every page made from now on.
void InstallAppFetchScript(QWebEngineProfile* profile);

}  // namespace korvo::cef
