// The script extensions registered with CefRegisterExtension.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

#include "cef/cef_v8.h"

namespace korvo::cef {

// Lives for the whole run; used on the main thread only.
class ExtensionRegistry {
 public:
  // Keeps the extension (replacing one of the same name) and binds each of its
  // native names to the handler; a later extension declaring the same native
  // name takes it over. False for an empty name or no handler.
  bool Register(const QString& name, const QString& source, CefRefPtr<CefV8Handler> handler);

  // The script for every frame: the prelude and the extensions in order.
  QString Script() const;
  // The handler serving a native name, or null for names no extension declares.
  CefRefPtr<CefV8Handler> HandlerFor(const QString& native_name) const;

 private:
  struct Extension {
    QString name;
    QString rewritten_source;
  };

  QList<Extension> extensions_;                          // in order of registration
  std::map<QString, CefRefPtr<CefV8Handler>> handlers_;  // native name -> handler (owned ref)
};

}  // namespace korvo::cef
