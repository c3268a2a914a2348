/*
 * Reports a page's render process id to the engine from two signals: the process change, which
 * carries the id, and each loading change, which reads it from the page. The same id can therefore
 * be announced more than once.
 */
#include "cef/qt/render_process_watcher.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "cef/qt/engine.h"
#include "cef/qt/thread_check.h"

namespace korvo::cef {

RenderProcessWatcher::RenderProcessWatcher(Engine* engine, QWebEnginePage* page)
    : QObject(page), engine_(engine), page_(page) {
  connect(page, &QWebEnginePage::renderProcessPidChanged, this,
          &RenderProcessWatcher::OnRenderProcessPidChanged);
  connect(page, &QWebEnginePage::loadingChanged, this, &RenderProcessWatcher::OnLoadingChanged);
}

void RenderProcessWatcher::OnRenderProcessPidChanged(qint64 pid) {
  REQUIRE_UI_THREAD();
  engine_->AnnounceRenderProcess(pid);
}

void RenderProcessWatcher::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  REQUIRE_UI_THREAD();
  engine_->AnnounceRenderProcess(page_->renderProcessPid());
}

}  // namespace korvo::cef
