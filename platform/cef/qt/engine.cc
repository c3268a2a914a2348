#include "cef/qt/engine.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>

#include "cef/qt/browser.h"
#include "cef/qt/download_router.h"
#include "cef/qt/extensions.h"
#include "cef/qt/render_process_command_line.h"
#include "win/process_end.h"

void qt_call_post_routines();

// QtCore's own end of the application, exported for QtWidgets: runs the
// post routines that libraries registered with qAddPostRoutine.
void qt_call_post_routines();

namespace korvo::cef {
namespace {

Engine* g_engine = nullptr;

const QString kBridgeScriptName = QStringLiteral("korvo-native-bridge");
constexpr qint64 kStopLoadsLimitMs = 5000;
constexpr qint64 kTeardownSettleMs = 1000;

void RunEventsFor(qint64 milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

Engine::Engine(CefRefPtr<CefApp> app, bool single_process, QWebEngineProfile* profile)
    : app_(app),
      single_process_(single_process),
      profile_(profile),
      downloads_(new DownloadRouter(profile, this)) {
  g_engine = this;
  korvo::win::SetProcessEndWork([this] { EndWithProcess(); });
  // Chromium, now started, has reset the signal handlers.
  korvo::win::HandleTerminationSignals();
}

Engine::~Engine() {
  korvo::win::SetProcessEndWork(nullptr);
  StopLoads();
  ReleasePagesAndProfile();
  // Chromium finishes tearing pages down in tasks of this loop; without them
  // its in-process renderer thread is never stopped and the process hangs in
  // Qt's exit. Chromium reports no end of that work, so run it for a while.
  RunEventsFor(kTeardownSettleMs);
}

void Engine::ReleasePagesAndProfile() {
  g_engine = nullptr;
  for (const CefRefPtr<Browser>& browser : browsers_) browser->Discard();
  browsers_.clear();
  for (const QPointer<QWebEngineView>& view : views_) delete view.data();
  views_.clear();
  delete downloads_;
  delete profile_;
}

void Engine::EndWithProcess() {
  // Pages see no unload: their scripts are off before they go.
  profile_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  ReleasePagesAndProfile();
  // Chromium writes what pages stored (local storage above all) to disk only
  // when Qt WebEngine's context is torn down, which Qt does in its post
  // routines as the application object ends. The process ends before that,
  // so they run now; they take a few milliseconds.
  qt_call_post_routines();
}

void Engine::StopLoads() {
  const auto any_loading = [this] {
    return std::any_of(browsers_.begin(), browsers_.end(),
                       [](const CefRefPtr<Browser>& b) { return b->loading() && b->page(); });
  };
  for (const CefRefPtr<Browser>& browser : browsers_) {
    if (browser->loading() && browser->page()) browser->page()->triggerAction(QWebEnginePage::Stop);
  }
  QElapsedTimer waited;
  waited.start();
  while (any_loading() && waited.elapsed() < kStopLoadsLimitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

Engine* Engine::Get() { return g_engine; }

void Engine::InstallBridgeScript() {
  QWebEngineScriptCollection* scripts = profile_->scripts();
  for (const QWebEngineScript& old : scripts->find(kBridgeScriptName)) scripts->remove(old);
  QWebEngineScript script;
  script.setName(kBridgeScriptName);
  script.setSourceCode(Extensions().Script());
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  scripts->insert(script);
}

void Engine::AddBrowser(CefRefPtr<Browser> browser, QWebEngineView* view) {
  browsers_.append(browser);
  views_.append(view);
}

void Engine::RemoveBrowser(Browser* browser) {
  browsers_.removeIf([browser](const CefRefPtr<Browser>& open) { return open.get() == browser; });
  views_.removeIf([](const QPointer<QWebEngineView>& view) { return view.isNull(); });
}

CefRefPtr<Browser> Engine::BrowserForPage(const QWebEnginePage* page) const {
  const auto found =
      std::find_if(browsers_.begin(), browsers_.end(),
                   [page](const CefRefPtr<Browser>& b) { return b->page() == page; });
  return found == browsers_.end() ? nullptr : *found;
}

void Engine::AnnounceRenderProcess(qint64 pid) {
  // In single-process mode the renderer is this process: nothing is launched.
  if (single_process_ || pid <= 0 || pid == getpid() || announced_pids_.contains(pid)) return;
  announced_pids_.insert(pid);
  CefRefPtr<CefBrowserProcessHandler> handler = app_ ? app_->GetBrowserProcessHandler() : nullptr;
  if (handler) handler->OnBeforeChildProcessLaunch(RenderProcessCommandLine(pid));
}

}  // namespace korvo::cef
