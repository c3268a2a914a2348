// Downloads: hands each download the engine starts to the download handler of
// the browser whose page started it and asks where it goes; a DownloadTracker
// follows it from there.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace korvo::cef {

class Browser;
class DownloadTracker;
class ReservedPaths;

// A child of the engine; follows every download of the profile.
class Downloads : public QObject {
 public:
  Downloads(QWebEngineProfile* profile, QObject* parent);

  // Cancels the downloads still under way, as the engine goes: a paused one
  // would keep Chromium from shutting down, and their part files go.
  void CancelUnfinished();
  // The end cannot take the engine down: the part files go all the same.
  void RemovePartFiles();
  // The browser closed: its downloads still waiting for the user's choice of
  // place are cancelled, their save dialogs closed.
  void CancelAskingFor(const Browser* browser);

 private:
  // Asks OnBeforeDownload, then accepts or cancels: the engine wants the
  // answer before this returns. A download whose place the user chooses is
  // accepted into a part file while the save dialog is open.
  void OnDownloadRequested(QWebEngineDownloadRequest* request);

  // Shared with the trackers, which the engine may delete after this.
  const std::shared_ptr<ReservedPaths> reserved_;
  // The downloads under way, by the engine's download id; each a child of its
  // request, and gone from here with it.
  QHash<quint32, QPointer<DownloadTracker>> trackers_;
};

}  // namespace korvo::cef
