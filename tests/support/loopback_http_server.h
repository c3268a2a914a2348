// A small HTTP/1.1 server on 127.0.0.1 for tests that load pages over the
// network: fixed replies by path, optionally sent in pieces.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <utility>

class QTcpSocket;

namespace korvo::test {

struct HttpReply {
  HttpReply() = default;
  HttpReply(int status_code, QByteArray type, QByteArray content)
      : status(status_code), content_type(std::move(type)), body(std::move(content)) {}

  int status = 200;
  QByteArray content_type = "text/html; charset=utf-8";
  QByteArray body;
  QList<QPair<QByteArray, QByteArray>> headers;  // extra header lines
  // The body goes out in this many pieces, piece_interval_ms apart, so that a
  // client sees it arrive over time.
  int pieces = 1;
  int piece_interval_ms = 0;
  // Without it the client learns the size only at the end.
  bool content_length = true;
  // When not negative, the connection drops after this many bytes of body.
  qsizetype drop_after = -1;
  // When set, the body is this many bytes made by generate as the client
  // takes them (a download of gigabytes, never held in memory), in place of
  // body; pieces and drop_after do not apply.
  qint64 generated_size = 0;
  std::function<void(qint64 offset, char* data, qint64 size)> generate;
  // When not negative, a generated body stops after this many bytes and the
  // connection stays open: the rest is still to come when the client ends.
  qint64 hold_after = -1;
};

// A download of half a megabyte named file_name that takes five seconds, so
// that it is still under way when its save dialog opens.
HttpReply SlowDownload(const QByteArray& file_name);

// Serves on the main thread's event loop; lives as long as the test.
class LoopbackHttpServer : public QObject {
 public:
  // Listens on a free port of 127.0.0.1.
  LoopbackHttpServer();

  quint16 port() const { return server_.serverPort(); }
  QUrl Url(const QString& path) const;
  // Unknown paths get 404.
  void Serve(const QString& path, const HttpReply& reply);
  int RequestCount(const QString& path) const { return request_counts_.value(path); }

 private:
  void OnNewConnection();
  void OnReadyRead(QTcpSocket* socket);
  void Reply(QTcpSocket* socket, const QString& path);
  void SendPieces(QTcpSocket* socket, QByteArray rest, int pieces_left, int interval_ms);
  void SendGenerated(QTcpSocket* socket, const HttpReply& reply);

  QTcpServer server_;
  QHash<QString, HttpReply> replies_;
  QHash<QString, int> request_counts_;
};

}  // namespace korvo::test
