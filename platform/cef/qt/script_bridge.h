// The script bridge behind CefRegisterExtension: the registered extensions,
// the script injected into every frame (a prelude that owns the channel to
// the runtime, then the extensions with their native declarations rewritten),
// and the runtime's end of each page's web channel, which turns native calls
// into CefV8Handler::Execute.
//
// Wire format: a native call is one QWebChannel "invoke method" message whose
// arguments are the function's name and ONE JSON array of tagged values,
// each [tag] or [tag, value], with the tags undefined, null, object, bool,
// int32, double (a number, or "NaN", "Infinity", "-Infinity", "-0", which
// JSON cannot carry) and string. QWebChannel drops undefined, so it is tagged
// like every other type.
#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "cef/cef_v8.h"

class QWebEnginePage;
class QWebEngineProfile;

namespace korvo::cef {

// A call whose arguments count more than this (one for each argument plus the
// characters of its texts) is dropped before any value is made: room for texts
// of several megabytes, not for a page that floods the bridge.
inline constexpr qsizetype kMaxBridgePayloadChars = 1 << 24;

// The arguments of a native call as the prelude sends them. Anything else (not
// an array, unknown tags, wrong value types, oversized calls) gives nothing.
std::optional<CefV8ValueList> ParseBridgeArguments(const QJsonValue& arguments);

struct RewrittenExtension {
  QString source;            // runnable script text
  QStringList native_names;  // the declared names, in order
};

// Each "native function NAME(params);" declaration of an extension's source
// becomes
//   function NAME(params) { return <sender>("NAME", arguments); }
// where sender is the global function the bridge prelude defines.
RewrittenExtension RewriteNativeDeclarations(const QString& source, const QString& sender);

// The prelude captures, before any page script runs, everything it needs
// (the channel transport, Reflect.apply, JSON.stringify, ...), so a page that
// later redefines globals cannot break or intercept native calls. In frames
// without the transport (sub-frames) native functions exist and do nothing.
QString BridgePrelude();

// The script extensions registered with CefRegisterExtension.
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

// The runtime's end of a page's bridge. Owned by the page's web channel,
// which the page owns. Its one slot is all the channel publishes to the page
// beyond QObject's own members.
class BridgeEndpoint : public QObject {
  Q_OBJECT

 public:
  explicit BridgeEndpoint(QObject* parent);

 public slots:
  // A page called the native function name with its tagged arguments. A
  // QJsonValue rather than an array, so that a message whose arguments are
  // not an array is told apart from a call without arguments. Calls with an
  // unknown name or bad arguments are dropped.
  void invoke(const QString& name, const QJsonValue& arguments);
};

// Gives the page a web channel publishing a new endpoint.
void AttachScriptBridge(QWebEnginePage* page);

// Puts the prelude and the registered extensions into every frame of every
// page made from now on.
void InstallBridgeScript(QWebEngineProfile* profile);

}  // namespace korvo::cef
