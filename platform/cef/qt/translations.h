// Qt's own texts in the app's locale. The file dialogs, message boxes and the
// right-click menu take their texts from Qt, which speaks English until its
// translations for the locale are loaded.
#pragma once

class QObject;
class QString;

namespace korvo::cef {

// Makes the locale ("zh-CN", as Chromium names it) Qt's default, so that its
// dialogs format and choose texts for it, and loads Qt's translations of its
// base and of the engine for it from Qt's translations folder. The
// translations stay installed while the owner lives. Does nothing for an
// empty locale.
void InstallQtTranslations(const QString& locale, QObject* owner);

}  // namespace korvo::cef
