// Talks to Chromium's DevTools (--remote-debugging-port) from a test: finds a
// page by its address and runs a protocol command on it over a WebSocket.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace korvo::test {

// Sends {"id":1,"method":method,"params":params} to the DevTools target whose
// address is page_url and returns the reply's "result" object; empty when
// the page is not listed or no reply came.
QJsonObject DevToolsCommand(quint16 port, const QString& page_url, const QString& method,
                            const QJsonObject& params);

// The value of a script run in the page, as the user would run it (with a
// user gesture), promises awaited; undefined when the page is not there (or
// shows as yet only the empty document it began with) or the script threw.
QJsonValue EvaluateInPage(quint16 port, const QString& page_url, const QString& script);

// The addresses of the pages (not workers or frames) that DevTools lists, in
// its order; empty when it does not answer.
QStringList PageUrls(quint16 port);

}  // namespace korvo::test
