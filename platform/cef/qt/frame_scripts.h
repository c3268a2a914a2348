// The runtime's scripts in every frame of the profile's pages, put there as
// each document is made, before the page's own scripts run.
#pragma once

#include <QString>
#include <QWebEngineScript>

class QWebEngineProfile;

namespace korvo::cef {

// Installs the script under its name, in place of any script of that name.
void InstallFrameScript(QWebEngineProfile* profile, const QString& name, const QString& source,
                        QWebEngineScript::ScriptWorldId world);

}  // namespace korvo::cef
