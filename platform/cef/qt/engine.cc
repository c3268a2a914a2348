#include "qt/engine.h"

#include <unistd.h>

#include <QApplication>
#include <QByteArrayList>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cstring>
#include <memory>

#include "qt/app_fetch_script.h"
#include "qt/app_origin.h"
#include "qt/app_scheme_handler.h"
#include "qt/browser.h"
#include "qt/downloads.h"
#include "qt/engine_end.h"
#include "qt/event_waits.h"
#include "qt/file_path.h"
#include "qt/page.h"
#include "qt/profile_setup.h"
#include "qt/qt_string.h"
#include "qt/script_bridge.h"
#include "qt/thread_check.h"
#include "qt/translations.h"
#include "qt/window_open_script.h"
#include "win/process_end.h"

namespace korvo::cef {
namespace {

Engine* g_engine = nullptr;

constexpr char kChromiumFlags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr char kEnableLinuxAccessibility[] = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
// A start prints on standard error only what a user must act on: not the
// engine's set-up dump (Qt's information lines), nor what pages say on their
// console (uncaught exceptions among them: the remote debugging port shows
// them), nor Chromium's log lines below FATAL, most of them harmless in
// single-process mode. QT_LOGGING_RULES and Chromium's --log-level, in
// QTWEBENGINE_CHROMIUM_FLAGS or on the command line, bring them back: both
// take precedence over these defaults.
constexpr char kQuietLoggingRules[] =
    "qt.webenginecontext.info=false\ndefault.info=false\njs=false";
constexpr char kQuietChromiumLogging[] = "--log-level=3 ";
// Chromium commits local storage 5 s after a write, and rate-limits a page
// that writes often to about one commit a minute: a power cut or an end that
// cannot tear the engine down would lose that much. The shell has it commit
// within a second of every write instead.
constexpr char kPromptStorageCommits[] = "--enable-aggressive-domstorage-flushing ";
constexpr qint64 kStopLoadsLimitMs = 5000;
constexpr qint64 kTeardownSettleMs = 1000;

// The process's command line after the application's changes.
CefRefPtr<CefCommandLine> ProcessCommandLine(const CefMainArgs& args, const CefSettings& settings,
                                             CefRefPtr<CefApp> application) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  if (!settings.command_line_args_disabled)
    command_line->InitFromArgv(args.argc, args.argv);
  else if (args.argc > 0)
    command_line->InitFromArgv(1, args.argv);
  if (application) application->OnBeforeCommandLineProcessing(CefString(), command_line);
  return command_line;
}

// The command line of a render process, read from /proc/<pid>/cmdline, with
// --type=renderer: Chromium forks renderers from its zygote, so their own
// command line still says --type=zygote. A process that has gone gives only
// --type=renderer.
CefRefPtr<CefCommandLine> RenderProcessCommandLine(qint64 pid) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  QByteArrayList parts;
  if (file.open(QIODevice::ReadOnly)) parts = file.readAll().split('\0');
  while (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
  std::vector<const char*> argv;
  for (const QByteArray& part : parts) argv.push_back(part.constData());
  command_line->InitFromArgv(int(argv.size()), argv.data());
  command_line->AppendSwitchWithValue("type", "renderer");
  return command_line;
}

}  // namespace

QString ChromiumLocale(const QString& locale) {
  QStringList parts = locale.trimmed().split(QRegularExpression(QStringLiteral("[-_]")));
  if (parts.isEmpty() || parts.first().isEmpty()) return QString();
  parts[0] = parts[0].toLower();
  if (parts.size() > 1) parts[1] = parts[1].toUpper();
  return parts.join(QLatin1Char('-'));
}

QByteArray ChromiumFlags(const QByteArray& existing, const std::vector<CefString>& switches,
                         bool single_process, const QString& locale) {
  QStringList flags;
  if (!existing.trimmed().isEmpty()) flags.append(QString::fromLocal8Bit(existing.trimmed()));
  for (const CefString& item : switches) {
    QString text = ToQString(item);
    // Qt splits the variable at blanks unless the part is quoted.
    if (text.contains(QLatin1Char(' '))) {
      const qsizetype equals = text.indexOf(QLatin1Char('='));
      if (equals > 0)
        text = text.left(equals + 1) + QLatin1Char('"') + text.mid(equals + 1) + QLatin1Char('"');
    }
    flags.append(text);
  }
  if (single_process) flags.append(QStringLiteral("--single-process"));
  const QString lang = ChromiumLocale(locale);
  if (!lang.isEmpty()) flags.append(QStringLiteral("--lang=") + lang);
  return flags.join(QLatin1Char(' ')).toLocal8Bit();
}

Engine::Engine(CefRefPtr<CefApp> app, bool single_process, QWebEngineProfile* profile)
    : app_(app),
      single_process_(single_process),
      profile_(profile),
      downloads_(new Downloads(profile, this)),
      end_(std::make_unique<EngineEnd>(this)) {
  g_engine = this;
  // Chromium, now started, has reset the signal handlers.
  korvo::win::ReclaimTerminationSignals();
}

Engine::~Engine() {
  ending_ = true;
  end_.reset();
  StopLoads();
  ReleasePagesAndProfile();
  // Chromium finishes tearing pages down in tasks of this loop; without them
  // its in-process renderer thread is never stopped and the process hangs in
  // Qt's exit. Chromium reports no end of that work, so run it for a while.
  RunEventsWhile([] { return true; }, kTeardownSettleMs);
}

Engine* Engine::Get() { return g_engine; }

bool Engine::ending() const { return ending_ || !korvo::win::EndAdmits(); }

void Engine::AddBrowser(CefRefPtr<Browser> browser, QWebEngineView* view) {
  browsers_.append(browser);
  views_.append(view);
}

void Engine::RemoveBrowser(Browser* browser) {
  downloads_->CancelAskingFor(browser);
  browsers_.removeIf([browser](const CefRefPtr<Browser>& open) { return open.get() == browser; });
  views_.removeIf([](const QPointer<QWebEngineView>& view) { return view.isNull(); });
}

void Engine::AnnounceRenderProcess(qint64 pid) {
  // In single-process mode the renderer is this process: nothing is launched.
  if (single_process_ || pid <= 0 || pid == getpid() || announced_pids_.contains(pid)) return;
  announced_pids_.insert(pid);
  CefRefPtr<CefBrowserProcessHandler> handler = app_ ? app_->GetBrowserProcessHandler() : nullptr;
  if (handler) handler->OnBeforeChildProcessLaunch(RenderProcessCommandLine(pid));
}

void Engine::StopLoads() {
  const auto loading = [](const CefRefPtr<Browser>& browser) {
    return browser->page() && browser->page()->loading();
  };
  for (const CefRefPtr<Browser>& browser : browsers_) {
    if (loading(browser)) browser->page()->triggerAction(QWebEnginePage::Stop);
  }
  RunEventsWhile([&] { return std::any_of(browsers_.begin(), browsers_.end(), loading); },
                 kStopLoadsLimitMs);
}

void Engine::ReleasePagesAndProfile() {
  g_engine = nullptr;
  for (const CefRefPtr<Browser>& browser : browsers_) browser->Discard();
  browsers_.clear();
  downloads_->CancelUnfinished();
  for (const QPointer<QWebEngineView>& view : views_) delete view.data();
  views_.clear();
  delete downloads_;
  delete profile_;
}

}  // namespace korvo::cef

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info) {
  for (int i = 1; i < args.argc; ++i) {
    if (args.argv[i] && std::strncmp(args.argv[i], "--type=", 7) == 0) return 0;
  }
  return -1;
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  if (Engine::Get() || !qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

  std::vector<CefString> switches;
  ProcessCommandLine(args, settings, application)->GetSwitches(switches);
  const QString locale = ChromiumLocale(ToQString(settings.locale));
  // Chromium reads these when the first profile is made.
  QLoggingCategory::setFilterRules(QString::fromLatin1(kQuietLoggingRules));
  qputenv(kChromiumFlags, ChromiumFlags(kQuietChromiumLogging + QByteArray(kPromptStorageCommits) +
                                            qgetenv(kChromiumFlags),
                                        switches, settings.single_process != 0, locale));
  // Qt WebEngine keeps Chromium's accessibility off on Linux unless asked;
  // asked, Chromium builds a page's tree only while assistive technology is
  // active, so nothing is spent without one.
  if (!qEnvironmentVariableIsSet(kEnableLinuxAccessibility))
    qputenv(kEnableLinuxAccessibility, "1");
  // Chromium's sandbox cannot start as root; a single process has none anyway.
  if (settings.no_sandbox || geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

  // Early enough: Qt 6.4 takes custom schemes until the first profile starts
  // the engine, the QApplication made or not.
  RegisterAppScheme();
  auto* engine = new Engine(application, settings.single_process != 0,
                            MakeProfile(QtFilePath(FileNameBytes(settings.cache_path)), locale));
  // Before any page makes its actions, which take their texts when made.
  InstallQtTranslations(locale, engine);
  InstallBridgeScript(engine->profile());
  InstallWindowOpenScript(engine->profile());
  AppSchemeHandler::Install(engine->profile(), &engine->app_folder());
  InstallAppFetchScript(engine->profile());
  if (CefRefPtr<CefRenderProcessHandler> render =
          application ? application->GetRenderProcessHandler() : nullptr)
    render->OnWebKitInitialized();
  QTimer::singleShot(0, engine, [application] {
    REQUIRE_UI_THREAD();
    if (CefRefPtr<CefBrowserProcessHandler> handler =
            application ? application->GetBrowserProcessHandler() : nullptr)
      handler->OnContextInitialized();
  });
  return true;
}

void CefRunMessageLoop() {
  REQUIRE_UI_THREAD();
  if (QCoreApplication::instance()) QApplication::exec();
}

void CefQuitMessageLoop() {
  // In the program the run's end is the process's end, the same way out as
  // every other end; elsewhere every loop on the main thread returns, nested
  // ones too.
  korvo::win::EndRun();
}

void CefShutdown() {
  REQUIRE_UI_THREAD();
  delete korvo::cef::Engine::Get();
}

// Qt 6 follows the screen's scale by itself.
void CefEnableHighDPISupport() {}
