#include "qt/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace korvo::cef {
namespace {

// qtbase: dialogs, message boxes, standard buttons. qtwebengine: the page's
// actions (Back, Copy, Select all ...).
constexpr const char* kCatalogs[] = {"qtbase", "qtwebengine"};

}  // namespace

void InstallQtTranslations(const QString& locale, QObject* owner) {
  if (locale.isEmpty()) return;
  const QLocale qt_locale(locale);
  QLocale::setDefault(qt_locale);
  // English is the language Qt is written in: it has nothing to load.
  if (qt_locale.language() == QLocale::English) return;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* catalog : kCatalogs) {
    auto* translator = new QTranslator(owner);
    if (translator->load(qt_locale, QString::fromLatin1(catalog), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(translator);
    } else {
      // Qt's dialogs and menus then speak English.
      qWarning("No Qt translation %s for %s in %s", catalog, qPrintable(locale),
               qPrintable(folder));
      delete translator;
    }
  }
}

}  // namespace korvo::cef
