/*
 * Registers the app's URL scheme with Qt WebEngine.
 */
#include "qt/app_origin.h"

#include <QWebEngineUrlScheme>

namespace korvo::cef {

void RegisterAppScheme() {
  // An unregistered scheme comes back with an empty name, so a repeated call returns here.
  if (!QWebEngineUrlScheme::schemeByName(kAppScheme).name().isEmpty()) return;
  QWebEngineUrlScheme scheme(kAppScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace korvo::cef
