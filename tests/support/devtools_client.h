// Talks to Chromium's DevTools (--remote-debugging-port) from a test: finds a
// page by its address and runs a protocol command on it over a WebSocket.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace korvo::test {

// Sends {"id":1,"method":method,"params":params} to the DevTools target whose
// address is page_url and returns the reply's "result" object; empty when
// the page is not listed or no reply came.
QJsonObject DevToolsCommand(quint16 port, const QString& page_url, const QString& method,
                            const QJsonObject& params);

}  // namespace korvo::test
