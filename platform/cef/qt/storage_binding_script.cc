#include "qt/storage_binding_script.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>

#include "qt/frame_scripts.h"

namespace korvo::cef {
namespace {

// Taking the storage object opens the area without waiting for its data, so
// the page's first paint does not wait for the store to be read. A document
// whose origin has no local storage throws, and can open none later either.
constexpr char kSource[] = "try { window.localStorage; } catch (e) {}";

}  // namespace

void InstallStorageBindingScript(QWebEngineProfile* profile) {
  InstallFrameScript(profile, QStringLiteral("korvo-storage-binding"), QLatin1String(kSource),
                     QWebEngineScript::ApplicationWorld);
}

}  // namespace korvo::cef
