// Serves korvo://app from the web app's folder (see app_files.h for which
// file an address names, app_mime_types.h for its type).
//
// Who is answered: requests the shell starts (the start page, BackIndex, a
// popup, moves in a page's history carry no initiator) and requests of the
// app's own pages and workers. Any other origin, a remote page in the popup
// or in a frame, gets nothing: with web security off its pages could
// otherwise read the app's files by address.
//
// A file the app names that is not in the folder fails the request with
// UrlNotFound (a page load then shows the error page) and is told once on
// standard error with what to change: the usual cause is a bundler's output
// copied only in part, or an address that leaves the folder.
#pragma once

#include <QWebEngineUrlSchemeHandler>
#include <set>
#include <string>

class QWebEngineProfile;

namespace korvo::cef {

class AppFolder;
class WorkerScriptRequests;

// Owned by the profile; main thread only.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  // Serves the folder's files to the profile's pages. The folder outlives
  // the profile.
  static void Install(QWebEngineProfile* profile, const AppFolder* folder);

  // QWebEngineUrlSchemeHandler methods:
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  AppSchemeHandler(const AppFolder* folder, QWebEngineProfile* profile);

  // One line on standard error the first time a file is missing.
  void ReportMissing(const std::string& relative);

  const AppFolder* const folder_;
  WorkerScriptRequests* const worker_scripts_;  // child of this
  std::set<std::string> reported_missing_;      // relative paths already told
};

}  // namespace korvo::cef
