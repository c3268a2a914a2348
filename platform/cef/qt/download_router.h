// Hands each download the engine starts to the handler of the browser whose
// page started it.
#pragma once

#include <QObject>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace korvo::cef {

class Engine;

// A child of the engine.
class DownloadRouter : public QObject {
 public:
  DownloadRouter(QWebEngineProfile* profile, Engine* engine);

 private:
  // Asks OnBeforeDownload, then accepts or cancels: the engine wants the
  // answer before this returns.
  void OnDownloadRequested(QWebEngineDownloadRequest* request);

  Engine* const engine_;
};

}  // namespace korvo::cef
