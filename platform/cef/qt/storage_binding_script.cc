#include "qt/storage_binding_script.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>

#include "qt/frame_scripts.h"

namespace korvo::cef {
namespace {

// Reading the length opens the area and waits for it. Taking the storage
// object alone does not bind the area before the first read or write, which
// may then be a dropped window's. A document whose origin has no local
// storage throws, and can open none later either. The page's world: reading
// the length changes nothing a page could see, and a world of its own would
// cost every document a script context more.
constexpr char kSource[] = "try { localStorage.length; } catch (e) {}";

}  // namespace

void InstallStorageBindingScript(QWebEngineProfile* profile) {
  InstallFrameScript(profile, QStringLiteral("korvo-storage-binding"), QLatin1String(kSource),
                     QWebEngineScript::MainWorld, QWebEngineScript::DocumentReady);
}

}  // namespace korvo::cef
