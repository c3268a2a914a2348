/*
 * Keeps one script per name in a profile's collection by removing earlier holders of the name
 * before the new one goes in.
 */
#include "qt/frame_scripts.h"

#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

namespace korvo::cef {

void InstallFrameScript(QWebEngineProfile* profile, const QString& name, const QString& source,
                        QWebEngineScript::ScriptWorldId world) {
  QWebEngineScriptCollection* scripts = profile->scripts();
  // The collection accepts several scripts of one name, so an older source would otherwise run
  // too.
  for (const QWebEngineScript& old : scripts->find(name)) scripts->remove(old);
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(world);
  script.setRunsOnSubFrames(true);
  scripts->insert(script);
}

}  // namespace korvo::cef
