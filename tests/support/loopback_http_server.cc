/*
 * Answers each request from a table of replies keyed by path, driven by socket signals on the
 * event loop. A connection gathers bytes until its header is complete; the path is then counted
 * and looked up, and the head is written at once. The body follows by one of two routes: stored
 * bytes cut into timed pieces, or generated bytes topped up as the socket drains. A connection
 * carries one reply, and a path must be registered before its request arrives.
 */
#include "support/loopback_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace korvo::test {
namespace {

// The bytes received so far travel with the socket under this property name, so they go when the
// socket is deleted.
constexpr char kRequestBuffer[] = "korvo_request";
// A generated body is made this much at a time, and made again once the
// socket has less than that left to send.
constexpr qint64 kGeneratedPiece = 1 << 20;

QByteArray ReasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::OnNewConnection);
}

QUrl LoopbackHttpServer::Url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LoopbackHttpServer::Serve(const QString& path, const HttpReply& reply) {
  replies_.insert(path, reply);
}

void LoopbackHttpServer::OnNewConnection() {
  // One signal may stand for several waiting connections, so the queue is emptied each time.
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void LoopbackHttpServer::OnReadyRead(QTcpSocket* socket) {
  // Collects the header; request bodies are not used.
  const QByteArray request = socket->property(kRequestBuffer).toByteArray() + socket->readAll();
  socket->setProperty(kRequestBuffer, request);
  // A header may arrive split over several reads; nothing is answered until its closing blank line
  // is in.
  if (!request.contains("\r\n\r\n")) return;
  // "GET /a?x=1 HTTP/1.1" gives the path "/a": the query plays no part in the lookup or the count.
  const QList<QByteArray> request_line = request.left(request.indexOf("\r\n")).split(' ');
  const QString path =
      request_line.size() >= 2 ? QUrl(QString::fromLatin1(request_line[1])).path() : QString();
  disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
  Reply(socket, path);
}

void LoopbackHttpServer::Reply(QTcpSocket* socket, const QString& path) {
  ++request_counts_[path];
  HttpReply reply;
  if (replies_.contains(path)) {
    reply = replies_.value(path);
  } else {
    reply.status = 404;
    reply.body = "not found";
  }
  QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                    ReasonPhrase(reply.status) + "\r\nContent-Type: " + reply.content_type +
                    "\r\nConnection: close\r\nCache-Control: no-store\r\n";
  // The announced size is that of the whole body even when drop_after or hold_after sends less, so
  // the client can tell that some is missing.
  const qint64 size = reply.generate ? reply.generated_size : reply.body.size();
  if (reply.content_length) head += "Content-Length: " + QByteArray::number(size) + "\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  socket->write(head + "\r\n");
  if (reply.generate) {
    SendGenerated(socket, reply);
    return;
  }
  const QByteArray body = reply.drop_after < 0 ? reply.body : reply.body.left(reply.drop_after);
  SendPieces(socket, body, qMax(1, reply.pieces), reply.piece_interval_ms);
}

void LoopbackHttpServer::SendPieces(QTcpSocket* socket, QByteArray rest, int pieces_left,
                                    int interval_ms) {
  // Rounded up so that the pieces left cover the rest: 10 bytes in 4 pieces go as 3, 3, 2 and 2.
  const qsizetype size = (rest.size() + pieces_left - 1) / pieces_left;
  socket->write(rest.left(size));
  rest.remove(0, size);
  if (pieces_left <= 1 || rest.isEmpty()) {
    socket->disconnectFromHost();
    return;
  }
  QPointer<QTcpSocket> alive(socket);
  QTimer::singleShot(interval_ms, socket, [this, alive, rest, pieces_left, interval_ms] {
    if (alive) SendPieces(alive, rest, pieces_left - 1, interval_ms);
  });
}

void LoopbackHttpServer::SendGenerated(QTcpSocket* socket, const HttpReply& reply) {
  const qint64 end =
      reply.hold_after < 0 ? reply.generated_size : qMin(reply.hold_after, reply.generated_size);
  // Shared, because the connected copy of top_up and the direct call below must advance the same
  // offset.
  auto sent = std::make_shared<qint64>(0);
  const auto top_up = [socket, sent, end, whole = end == reply.generated_size,
                       generate = reply.generate] {
    if (*sent >= end || socket->bytesToWrite() >= kGeneratedPiece) return;
    QByteArray piece(qMin(kGeneratedPiece, end - *sent), Qt::Uninitialized);
    generate(*sent, piece.data(), piece.size());
    socket->write(piece);
    *sent += piece.size();
    // A held body ends short of the full size, so its connection is left open here.
    if (*sent == end && whole) socket->disconnectFromHost();
  };
  connect(socket, &QTcpSocket::bytesWritten, socket, top_up);
  top_up();
}

HttpReply SlowDownload(const QByteArray& file_name) {
  // 524288 bytes in 50 pieces are about 10 KB each, and the 49 waits of 100 ms make 4.9 seconds.
  HttpReply reply(200, "application/octet-stream", QByteArray(512 * 1024, 'r'));
  reply.headers = {{"Content-Disposition", "attachment; filename=" + file_name}};
  reply.pieces = 50;
  reply.piece_interval_ms = 100;
  return reply;
}

}  // namespace korvo::test
