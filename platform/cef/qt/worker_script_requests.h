// Tells which korvo://app requests load a worker's script. The scheme handler
// sees a worker's script request as it sees a page's script request (same
// headers); the engine's request interceptor, asked about every request just
// before it starts, knows its kind. The handler then puts the app's fetch in
// front of the script (see app_fetch_script.h).
#pragma once

#include <QHash>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace korvo::cef {

// Owned by the profile's scheme handler; main thread only (Qt 6 asks
// interceptors on the main thread).
class WorkerScriptRequests : public QWebEngineUrlRequestInterceptor {
 public:
  explicit WorkerScriptRequests(QObject* parent) : QWebEngineUrlRequestInterceptor(parent) {}

  // QWebEngineUrlRequestInterceptor methods:
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  // Whether a worker's script request for the address is on its way; counts
  // it as arrived.
  bool TakeWorkerScript(const QUrl& url);

 private:
  // Worker script addresses asked for and not yet served, with how many times.
  QHash<QUrl, int> pending_;
};

}  // namespace korvo::cef
