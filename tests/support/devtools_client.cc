#include "support/devtools_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QUrl>
#include <optional>

#include "support/wait_until.h"

namespace korvo::test {
namespace {

// The targets DevTools lists, or none when it does not answer.
QJsonArray Targets(quint16 port) {
  QNetworkAccessManager network;
  QNetworkReply* reply =
      network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/json").arg(port))));
  WaitUntil([reply] { return reply->isFinished(); });
  const QJsonArray targets = QJsonDocument::fromJson(reply->readAll()).array();
  reply->deleteLater();
  return targets;
}

// The WebSocket address of the page's DevTools target, or empty.
QUrl FindTarget(quint16 port, const QString& page_url) {
  for (const QJsonValue& target : Targets(port)) {
    if (target.toObject().value("url").toString() == page_url)
      return QUrl(target.toObject().value("webSocketDebuggerUrl").toString());
  }
  return {};
}

// One masked text frame, as a client must send it.
QByteArray TextFrame(const QByteArray& text) {
  QByteArray frame;
  frame.append(char(0x81));
  // Lengths below 126 fit in the second byte beside the mask bit. Otherwise 126 stands there and
  // two bytes follow, high byte first: 300 is sent as 0x01 0x2C.
  if (text.size() < 126) {
    frame.append(char(0x80 | text.size()));
  } else {
    frame.append(char(0x80 | 126));
    frame.append(char((text.size() >> 8) & 0xFF));
    frame.append(char(text.size() & 0xFF));
  }
  // The server undoes the XOR with the four bytes sent just ahead of the text, so a fixed mask
  // decodes like any other.
  const char mask[4] = {0x12, 0x34, 0x56, 0x78};
  frame.append(mask, 4);
  for (qsizetype i = 0; i < text.size(); ++i) frame.append(char(text[i] ^ mask[i % 4]));
  return frame;
}

struct Frame {
  QByteArray payload;
  qsizetype size;  // header included
};

// The first complete (unmasked) server frame in data, or nothing yet.
std::optional<Frame> FirstFrame(const QByteArray& data) {
  if (data.size() < 2) return std::nullopt;
  // Seven bits give the length, or 126 or 127 to say that two or eight length bytes follow. For
  // 0x81 0x7E 0x01 0x2C the length is 300 and the offset 4, so the frame takes 304 bytes.
  qsizetype length = quint8(data[1]) & 0x7F;
  qsizetype offset = 2;
  if (length == 126) {
    if (data.size() < 4) return std::nullopt;
    length = (quint8(data[2]) << 8) | quint8(data[3]);
    offset = 4;
  } else if (length == 127) {
    if (data.size() < 10) return std::nullopt;
    length = 0;
    for (int i = 2; i < 10; ++i) length = (length << 8) | quint8(data[i]);
    offset = 10;
  }
  if (data.size() < offset + length) return std::nullopt;
  return Frame{data.mid(offset, length), offset + length};
}

// A WebSocket to one page's DevTools target; commands go one after another.
class TargetSession {
 public:
  // Commands go out only when the page is listed and its target answers.
  TargetSession(quint16 port, const QString& page_url) {
    const QUrl target = FindTarget(port, page_url);
    if (target.isEmpty()) return;
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; })) return;
    socket_.write("GET " + target.path().toUtf8() +
                  " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                  "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    if (!WaitUntil([&] {
          received_ += socket_.readAll();
          return received_.contains("\r\n\r\n");
        }))
      return;
    connected_ = received_.startsWith("HTTP/1.1 101");
    received_.remove(0, received_.indexOf("\r\n\r\n") + 4);
  }

  // The reply's "result" object; empty when no reply came.
  QJsonObject Send(const QString& method, const QJsonObject& params) {
    if (!connected_) return {};
    const int id = ++last_id_;
    const QJsonObject command{{"id", id}, {"method", method}, {"params", params}};
    socket_.write(TextFrame(QJsonDocument(command).toJson(QJsonDocument::Compact)));
    // Events may come first; the reply carries the command's id.
    QJsonObject reply;
    WaitUntil([&] {
      received_ += socket_.readAll();
      while (const std::optional<Frame> frame = FirstFrame(received_)) {
        received_.remove(0, frame->size);
        const QJsonObject message = QJsonDocument::fromJson(frame->payload).object();
        if (message.value("id").toInt() == id) {
          reply = message.value("result").toObject();
          return true;
        }
      }
      return false;
    });
    return reply;
  }

 private:
  QTcpSocket socket_;
  QByteArray received_;
  int last_id_ = 0;
  bool connected_ = false;
};

QJsonValue Evaluate(TargetSession& session, const QString& script) {
  const QJsonObject reply = session.Send("Runtime.evaluate", {{"expression", script},
                                                              {"userGesture", true},
                                                              {"awaitPromise", true},
                                                              {"returnByValue", true}});
  if (reply.contains("exceptionDetails")) return QJsonValue(QJsonValue::Undefined);
  return reply.value("result").toObject().value("value");
}

}  // namespace

QJsonObject DevToolsCommand(quint16 port, const QString& page_url, const QString& method,
                            const QJsonObject& params) {
  TargetSession session(port, page_url);
  return session.Send(method, params);
}

QJsonValue EvaluateInPage(quint16 port, const QString& page_url, const QString& script) {
  TargetSession session(port, page_url);
  // DevTools lists a page by the address it is going to while it still shows
  // the empty document it began with, where the script would run instead.
  if (page_url != QStringLiteral("about:blank") &&
      Evaluate(session, QStringLiteral("location.href")) == QStringLiteral("about:blank"))
    return QJsonValue(QJsonValue::Undefined);
  return Evaluate(session, script);
}

QStringList PageUrls(quint16 port) {
  QStringList urls;
  for (const QJsonValue& target : Targets(port)) {
    if (target.toObject().value("type").toString() == "page")
      urls.append(target.toObject().value("url").toString());
  }
  return urls;
}

}  // namespace korvo::test
