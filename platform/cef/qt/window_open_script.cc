#include "qt/window_open_script.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>

#include "qt/frame_scripts.h"

namespace korvo::cef {
namespace {

// A target that names a frame of the page's own (_self, _parent, _top, or a
// frame's name the page can read) is navigated and returned as in CEF; any
// other target may be a new window.
constexpr char kSource[] = R"JS((function() {
  const open = window.open;
  const own = ['_self', '_parent', '_top'];
  function HasFrame(w, name) {
    for (let i = 0; i < w.frames.length; ++i) {
      try {
        if (w.frames[i].name === name || HasFrame(w.frames[i], name)) return true;
      } catch (e) {}  // another origin's frame
    }
    return false;
  }
  window.open = function(url, target, features) {
    const name = target === undefined ? '_blank' : String(target);
    if (own.includes(name.toLowerCase()) || (name && HasFrame(top, name)))
      return open.apply(this, arguments);
    const rest = features === undefined ? '' : String(features);
    open.call(this, url === undefined ? '' : url, name, rest ? rest + ',noopener' : 'noopener');
    return null;
  };
})();)JS";

}  // namespace

void InstallWindowOpenScript(QWebEngineProfile* profile) {
  InstallFrameScript(profile, QStringLiteral("korvo-window-open"), QLatin1String(kSource),
                     QWebEngineScript::MainWorld);
}

}  // namespace korvo::cef
