// Tells the engine about the render processes a page runs in.
#pragma once

#include <QObject>

class QWebEngineLoadingInfo;
class QWebEnginePage;

namespace korvo::cef {

class Engine;

// A child of the page.
class RenderProcessWatcher : public QObject {
 public:
  RenderProcessWatcher(Engine* engine, QWebEnginePage* page);

 private:
  void OnRenderProcessPidChanged(qint64 pid);
  // Qt 6.4 may set the page's render process without signalling it, so each
  // load also looks at it.
  void OnLoadingChanged(const QWebEngineLoadingInfo& info);

  Engine* const engine_;        // outlives every page
  QWebEnginePage* const page_;  // the parent
};

}  // namespace korvo::cef
