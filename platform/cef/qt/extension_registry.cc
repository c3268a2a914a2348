/*
 * Rewrites each extension's source for the bridge sender, stores the result, and files the handler
 * under every native name the rewrite found. Script() later joins the stored sources through
 * BridgeScript, while HandlerFor() answers from the map.
 */
#include "cef/qt/extension_registry.h"

#include <algorithm>

#include "cef/qt/bridge_script.h"
#include "cef/qt/native_declarations.h"

namespace korvo::cef {

bool ExtensionRegistry::Register(const QString& name, const QString& source,
                                 CefRefPtr<CefV8Handler> handler) {
  // Checked before anything is stored, so a refused call changes nothing.
  if (name.isEmpty() || !handler) return false;
  const RewrittenExtension rewritten =
      RewriteNativeDeclarations(source, QLatin1String(kBridgeSenderName));
  const auto same_name = std::find_if(extensions_.begin(), extensions_.end(),
                                      [&name](const Extension& e) { return e.name == name; });
  // Registering a name again swaps the source in place: after A, B, A the script order is still A,
  // B.
  if (same_name != extensions_.end())
    same_name->rewritten_source = rewritten.source;
  else
    extensions_.append({name, rewritten.source});
  for (const QString& native_name : rewritten.native_names) handlers_[native_name] = handler;
  return true;
}

QString ExtensionRegistry::Script() const {
  QStringList sources;
  for (const Extension& extension : extensions_) sources.append(extension.rewritten_source);
  return BridgeScript(sources);
}

CefRefPtr<CefV8Handler> ExtensionRegistry::HandlerFor(const QString& native_name) const {
  const auto found = handlers_.find(native_name);
  return found == handlers_.end() ? nullptr : found->second;
}

}  // namespace korvo::cef
