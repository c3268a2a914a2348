#include "qt/window_open_script.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace korvo::cef {
namespace {

// _self, _parent and _top name a frame of the page's own, which window.open
// navigates and returns as in CEF; any other target may be a new window.
constexpr char kSource[] = R"JS((function() {
  const open = window.open;
  const own = ['_self', '_parent', '_top'];
  window.open = function(url, target, features) {
    const name = target === undefined ? '_blank' : String(target);
    if (own.includes(name.toLowerCase())) return open.apply(this, arguments);
    const rest = features === undefined ? '' : String(features);
    open.call(this, url === undefined ? '' : url, name, rest ? rest + ',noopener' : 'noopener');
    return null;
  };
})();)JS";

}  // namespace

void InstallWindowOpenScript(QWebEngineProfile* profile) {
  QWebEngineScript script;
  script.setName(QStringLiteral("korvo-window-open"));
  script.setSourceCode(QLatin1String(kSource));
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(true);
  profile->scripts()->insert(script);
}

}  // namespace korvo::cef
