#include "qt/storage_binding_script.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace korvo::cef {
namespace {

// Taking the storage object opens the area without waiting for its data, so
// the page's first paint does not wait for the store to be read. A document
// whose origin has no local storage throws, and can open none later either.
constexpr char kSource[] = "try { window.localStorage; } catch (e) {}";

}  // namespace

void InstallStorageBindingScript(QWebEngineProfile* profile) {
  QWebEngineScript script;
  script.setName(QStringLiteral("korvo-storage-binding"));
  script.setSourceCode(QLatin1String(kSource));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(true);
  profile->scripts()->insert(script);
}

}  // namespace korvo::cef
