#include "qt/engine_end.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <algorithm>
#include <memory>

#include "qt/browser.h"
#include "qt/cookie_commit.h"
#include "qt/downloads.h"
#include "qt/engine.h"
#include "qt/event_waits.h"
#include "qt/page.h"
#include "qt/teardown.h"
#include "win/nested_loops.h"

namespace korvo::cef {
namespace {

// Well inside the process end's time limit.
constexpr qint64 kFirstNavigationLimitMs = 1000;
// Within the end's time limit, with the teardown still to come.
constexpr qint64 kUnloadLimitMs = 500;
// Chromium writes what a page put in local storage by itself within a second
// of the write (the engine's prompt storage commits); the margin covers a
// busy machine.
constexpr qint64 kStorageCommitWaitMs = 2000;
// A page that has not answered by the time Chromium's own commit would be
// over is taken as hung. A shorter wait took pages of a busy machine for hung
// and left what they stored to that commit; this one costs a hung page
// nothing, since the commit is waited for all the same.
constexpr qint64 kPageAnswerLimitMs = kStorageCommitWaitMs;

}  // namespace

EngineEnd::EngineEnd(Engine* engine) : engine_(engine), participant_([this] { return Save(); }) {}

bool EngineEnd::Save() {
  engine_->BeginEnding();
  QWebEngineProfile* const profile = engine_->profile();
  // Written at once, on the engine's own threads: an end that cannot tear
  // the engine down, or one whose time runs out first, keeps them all the
  // same.
  CommitCookiesNow(profile->cookieStore());
  // Room for the pages' answer, or for Chromium's own commit without one.
  korvo::win::ExtendProcessEndLimit(korvo::win::kProcessEndLimitSeconds +
                                    kStorageCommitWaitMs / 1000 + 1);
  QElapsedTimer waited;
  waited.start();
  EngineAtEnd engine{korvo::win::EventLoopUsable(), korvo::win::InNestedLoop(), false};
  engine.pages_answer = engine.event_loop_usable && !engine.inside_page_dialog && PagesAnswer();
  if (ChooseTeardown(engine) == Teardown::kStorageOnly) {
    CommitCookiesNow(profile->cookieStore());
    // Chromium's own commit of local storage comes within seconds of a
    // write; the time the pages were waited for counts.
    QThread::msleep(std::max<qint64>(0, kStorageCommitWaitMs - waited.elapsed()));
    // After the wait: a download the engine went on with meanwhile stays a
    // part file.
    engine_->downloads()->RemovePartFiles();
    return false;
  }
  // The pages answered: the teardown has the end's own time from here.
  korvo::win::ExtendProcessEndLimit(korvo::win::kProcessEndLimitSeconds);
  // The page's own CloseWindow closes the pages as a browser closes them,
  // unload handlers and all. Every other end is abrupt: pages see no unload,
  // their scripts are off before they go. Switching them off takes a turn of
  // the loop, which a lost display does not allow.
  const bool pages_unload = korvo::win::CurrentEndCause() == korvo::win::EndCause::kRunOver;
  if (!pages_unload)
    profile->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  if (korvo::win::EventLoopUsable()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LetFirstNavigationsBegin();
    if (pages_unload) UnloadPages();
  }
  // Chromium writes what pages stored (local storage above all) to disk only
  // when Qt WebEngine's context is torn down, in Qt's post routines, which the
  // window layer runs next as the process ends; pages and profile go first.
  engine_->ReleasePagesAndProfile();
  return true;
}

bool EngineEnd::PagesAnswer() {
  auto waiting = std::make_shared<int>(0);
  for (const CefRefPtr<Browser>& browser : engine_->browsers()) {
    if (!browser->page() || !browser->page()->has_document()) continue;
    ++*waiting;
    browser->page()->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                                   [waiting](const QVariant&) { --*waiting; });
  }
  RunEventsWhile([&] { return *waiting > 0; }, kPageAnswerLimitMs,
                 QEventLoop::ExcludeUserInputEvents);
  return *waiting == 0;
}

void EngineEnd::LetFirstNavigationsBegin() {
  const auto not_begun = [](const CefRefPtr<Browser>& browser) {
    return browser->page() && browser->page()->url().isEmpty();
  };
  const auto& browsers = engine_->browsers();
  RunEventsWhile([&] { return std::any_of(browsers.begin(), browsers.end(), not_begun); },
                 kFirstNavigationLimitMs, QEventLoop::ExcludeUserInputEvents);
}

void EngineEnd::UnloadPages() {
  auto leaving = std::make_shared<int>(0);
  for (const CefRefPtr<Browser>& browser : engine_->browsers()) {
    Page* page = browser->page();
    if (!page || !page->has_document()) continue;
    ++*leaving;
    QObject::connect(
        page, &QWebEnginePage::loadFinished, page, [leaving] { --*leaving; },
        Qt::SingleShotConnection);
    page->setUrl(QUrl(QStringLiteral("about:blank")));
  }
  RunEventsWhile([&] { return *leaving > 0; }, kUnloadLimitMs, QEventLoop::ExcludeUserInputEvents);
}

}  // namespace korvo::cef
