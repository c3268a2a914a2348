/*
 * Counts the app scheme's worker script requests by address as they start, so that each can be
 * claimed once.
 */
#include "qt/worker_script_requests.h"

#include <QWebEngineUrlRequestInfo>

#include "qt/app_origin.h"
#include "qt/thread_check.h"

namespace korvo::cef {

void WorkerScriptRequests::interceptRequest(QWebEngineUrlRequestInfo& info) {
  REQUIRE_UI_THREAD();
  const QWebEngineUrlRequestInfo::ResourceType type = info.resourceType();
  if (type != QWebEngineUrlRequestInfo::ResourceTypeWorker &&
      type != QWebEngineUrlRequestInfo::ResourceTypeSharedWorker)
    return;
  if (info.requestUrl().scheme() == QLatin1String(kAppScheme)) ++pending_[info.requestUrl()];
}

bool WorkerScriptRequests::TakeWorkerScript(const QUrl& url) {
  const auto found = pending_.find(url);
  if (found == pending_.end()) return false;
  // Two workers may ask for the same address, so the entry goes only with the last claim; later
  // ones get false.
  if (--found.value() == 0) pending_.erase(found);
  return true;
}

}  // namespace korvo::cef
