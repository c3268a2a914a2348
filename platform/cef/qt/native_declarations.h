// Turns the "native function NAME(...);" declarations of an extension's source
// into script functions that hand NAME and their arguments to the runtime.
#pragma once

#include <QString>
#include <QStringList>

namespace korvo::cef {

struct RewrittenExtension {
  QString source;            // runnable script text
  QStringList native_names;  // the declared names, in order
};

// Each declaration becomes
//   function NAME(params) { return <sender>("NAME", arguments); }
// where sender is the global function the bridge prelude defines.
RewrittenExtension RewriteNativeDeclarations(const QString& source, const QString& sender);

}  // namespace korvo::cef
