/*
 * Answers requests for the app's scheme. Each one passes the origin check, then FindAppFile turns
 * its path into an open descriptor, a refusal or a miss. A found file is streamed as it is, except
 * a worker's script, which goes out through WithAppFetch. Install also sets the request
 * interceptor, the same object that requestStarted asks whether an address is a worker script.
 */
#include "qt/app_scheme_handler.h"

#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <cstdio>

#include "qt/app_fetch_script.h"
#include "qt/app_files.h"
#include "qt/app_folder.h"
#include "qt/app_mime_types.h"
#include "qt/app_origin.h"
#include "qt/thread_check.h"
#include "qt/worker_script_requests.h"

namespace korvo::cef {
namespace {

// The shell's own loads have no initiator; the app's pages and workers have
// the app's origin.
bool IsShellOrApp(const QUrl& initiator) {
  return initiator.isEmpty() ||
         (initiator.scheme() == QLatin1String(kAppScheme) &&
          initiator.host() == QLatin1String(kAppHost) && initiator.port() == -1);
}

// A document is asked for (a page or a frame), not a script or data: only
// then does a route give the app's index.html.
bool AsksForDocument(const QWebEngineUrlRequestJob* job) {
  return job->requestHeaders().value("Accept").contains("text/html");
}

// The folder's own name, as a user sees it beside the program ("webapp").
std::string FolderName(const std::string& root) { return root.substr(root.rfind('/') + 1); }

}  // namespace

void AppSchemeHandler::Install(QWebEngineProfile* profile, const AppFolder* folder) {
  auto* handler = new AppSchemeHandler(folder, profile);
  profile->installUrlSchemeHandler(kAppScheme, handler);
  // The profile does not take ownership of an interceptor; this one lives as a child of the
  // handler, itself a child of the profile.
  profile->setUrlRequestInterceptor(handler->worker_scripts_);
}

AppSchemeHandler::AppSchemeHandler(const AppFolder* folder, QWebEngineProfile* profile)
    : QWebEngineUrlSchemeHandler(profile),
      folder_(folder),
      worker_scripts_(new WorkerScriptRequests(this)) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  REQUIRE_UI_THREAD();
  const QUrl url = job->requestUrl();
  const bool worker_script = worker_scripts_->TakeWorkerScript(url);
  if (url.host() != QLatin1String(kAppHost) || !IsShellOrApp(job->initiator())) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // The path keeps its percent escapes, so "/a%2Fb" arrives with "%2F" still distinct from a
  // separator.
  const AppFile file =
      FindAppFile(folder_->root(), url.path(QUrl::FullyEncoded), AsksForDocument(job));
  switch (file.kind) {
    case AppFile::Kind::kRefused:
      job->fail(QWebEngineUrlRequestJob::RequestDenied);
      return;
    case AppFile::Kind::kMissing:
      ReportMissing(file.relative);
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    case AppFile::Kind::kFile:
      break;
  }
  auto* device = new QFile(job);
  // Once open succeeds the QFile closes the descriptor; if it fails, the descriptor is still ours
  // to close.
  if (!device->open(file.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(file.descriptor);
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  const QByteArray type = MimeTypeForFileName(file.relative);
  if (!worker_script) {
    job->reply(type, device);
    return;
  }
  // The changed text needs a device of its own. The job is its parent because the reply is read
  // after this function returns.
  auto* script = new QBuffer(job);
  script->setData(WithAppFetch(device->readAll()));
  script->open(QIODevice::ReadOnly);
  job->reply(type, script);
}

void AppSchemeHandler::ReportMissing(const std::string& relative) {
  // The insert reports false for a path already in the set, so repeated requests print nothing.
  if (!reported_missing_.insert(relative).second) return;
  const std::string name = FolderName(folder_->root()) + "/" + relative;
  std::fprintf(stderr,
               "korvo: %s is not in the web app folder; copy all of the web app's build into "
               "%s/, or change the address that names it\n",
               name.c_str(), FolderName(folder_->root()).c_str());
  std::fflush(stderr);
}

}  // namespace korvo::cef
