#include "qt/storage_binding.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace korvo::cef {
namespace {

// Reading the length opens the area and waits for it. Taking the storage
// object alone does not bind the area before the first read or write, which
// may then be a dropped window's. A document whose origin has no local
// storage throws, and can open none later either.
constexpr char kSource[] = "try { localStorage.length; } catch (e) {}";

}  // namespace

void OpenStorageAfterEachLoad(QWebEnginePage* page) {
  QObject::connect(page, &QWebEnginePage::loadFinished, page, [page] {
    page->runJavaScript(QLatin1String(kSource), QWebEngineScript::ApplicationWorld);
  });
}

}  // namespace korvo::cef
