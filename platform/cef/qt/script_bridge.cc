#include "qt/script_bridge.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <algorithm>
#include <limits>

#include "qt/engine.h"
#include "qt/frame_scripts.h"
#include "qt/qt_string.h"
#include "qt/thread_check.h"
#include "qt/v8_value.h"
#include "win/process_end.h"

namespace korvo::cef {
namespace {

// The name under which each page's channel publishes its BridgeEndpoint.
constexpr char kBridgeObjectName[] = "korvoNativeBridge";
// The global function the rewritten native declarations call.
constexpr char kBridgeSenderName[] = "__korvoNativeCall";
// QWebChannel's message type "invoke method" (QWebChannelMessageTypes::InvokeMethod
// in Qt's qwebchannel.js). Qt keeps its message types private, and the prelude
// writes its calls to the transport itself rather than loading qwebchannel.js
// into every page, so it names the number here: with another number the
// channel would read the message as a different request.
constexpr int kInvokeMethodMessageType = 6;
// The name of the injected script in the profile's collection.
constexpr char kBridgeScriptName[] = "korvo-native-bridge";

// %1: the published object's name, %2: the sender's global name, %3: the
// channel's "invoke method" message type. Each argument is tagged as [tag] or
// [tag, value] and the tagged arguments go as one array beside the name.
// No Array method and no global looked up after load is used.
constexpr char kPrelude[] = R"JS((function (global) {
  'use strict';
  var transport = null;
  var send = null;
  if (typeof qt === 'object' && qt !== null && typeof qt.webChannelTransport === 'object' &&
      qt.webChannelTransport !== null) {
    transport = qt.webChannelTransport;
    send = transport.send;
  }
  var apply = Reflect.apply;
  var stringify = JSON.stringify;
  var isInteger = Number.isInteger;
  var defineProperty = Object.defineProperty;
  var messageStart =
      '{"type":%3,"object":' + stringify('%1') + ',"method":"invoke","id":0,"args":[';
  function tag(value) {
    var type = typeof value;
    if (type === 'undefined') return '["undefined"]';
    if (value === null) return '["null"]';
    if (type === 'boolean') return value ? '["bool",true]' : '["bool",false]';
    if (type === 'number') {
      if (isInteger(value) && value >= -2147483648 && value < 2147483648 &&
          !(value === 0 && 1 / value < 0))
        return '["int32",' + value + ']';
      if (value !== value) return '["double","NaN"]';
      if (value === Infinity) return '["double","Infinity"]';
      if (value === -Infinity) return '["double","-Infinity"]';
      if (value === 0) return '["double","-0"]';
      return '["double",' + stringify(value) + ']';
    }
    if (type === 'string') return '["string",' + stringify(value) + ']';
    return '["object"]';
  }
  function call(name, args) {
    if (send === null) return undefined;
    var tagged = '[';
    for (var i = 0; i < args.length; i++) tagged += (i === 0 ? '' : ',') + tag(args[i]);
    apply(send, transport, [messageStart + stringify('' + name) + ',' + tagged + ']]}']);
    return undefined;
  }
  try {
    defineProperty(global, '%2',
                   {value: call, writable: false, configurable: false, enumerable: false});
  } catch (e) {
    // Already defined in this document.
  }
})(this);
)JS";

// The registry for the whole run; extensions may be registered before the
// engine starts. Main thread only.
ExtensionRegistry& Extensions() {
  static ExtensionRegistry registry;
  return registry;
}

std::optional<double> SpecialDouble(const QString& text) {
  if (text == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
  if (text == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
  if (text == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
  if (text == QLatin1String("-0")) return -0.0;
  return std::nullopt;
}

// One tagged argument, or null when it is not exactly what the prelude sends.
CefRefPtr<CefV8Value> ParseArgument(const QJsonValue& item) {
  if (!item.isArray()) return nullptr;
  const QJsonArray entry = item.toArray();
  if (entry.isEmpty() || entry.size() > 2 || !entry.at(0).isString()) return nullptr;
  const QString tag = entry.at(0).toString();
  if (entry.size() == 1) {
    if (tag == QLatin1String("undefined")) return CefV8Value::CreateUndefined();
    if (tag == QLatin1String("null")) return CefV8Value::CreateNull();
    if (tag == QLatin1String("object")) return CefV8Value::CreateObject();
    return nullptr;
  }
  const QJsonValue value = entry.at(1);
  if (tag == QLatin1String("bool") && value.isBool()) return CefV8Value::CreateBool(value.toBool());
  if (tag == QLatin1String("string") && value.isString())
    return CefV8Value::CreateString(FromQString(value.toString()));
  if (tag == QLatin1String("int32") && value.isDouble() && IsInt32(value.toDouble()))
    return CefV8Value::CreateInt(static_cast<int>(value.toDouble()));
  if (tag == QLatin1String("double")) {
    if (value.isDouble()) return CefV8Value::CreateDouble(value.toDouble());
    if (value.isString()) {
      if (const auto special = SpecialDouble(value.toString()))
        return CefV8Value::CreateDouble(*special);
    }
  }
  return nullptr;
}

// One for each argument plus the characters of the texts in it.
qsizetype ArgumentsSize(const QJsonArray& arguments) {
  qsizetype size = arguments.size();
  for (const QJsonValue& item : arguments) {
    const QJsonArray entry = item.toArray();
    for (const QJsonValue& part : entry) size += part.toString().size();
  }
  return size;
}

}  // namespace

std::optional<CefV8ValueList> ParseBridgeArguments(const QJsonValue& arguments) {
  if (!arguments.isArray()) return std::nullopt;
  const QJsonArray items = arguments.toArray();
  if (ArgumentsSize(items) > kMaxBridgePayloadChars) return std::nullopt;
  CefV8ValueList values;
  for (const QJsonValue& item : items) {
    CefRefPtr<CefV8Value> value = ParseArgument(item);
    if (!value) return std::nullopt;
    values.push_back(value);
  }
  return values;
}

RewrittenExtension RewriteNativeDeclarations(const QString& source, const QString& sender) {
  static const QRegularExpression kDeclaration(
      QStringLiteral(R"(\bnative\s+function\s+([A-Za-z_$][A-Za-z0-9_$]*)\s*\(([^)]*)\)\s*;)"));
  RewrittenExtension result;
  qsizetype copied = 0;
  for (auto it = kDeclaration.globalMatch(source); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString name = match.captured(1);
    result.source += source.mid(copied, match.capturedStart() - copied);
    result.source += QStringLiteral("function %1(%2) { return %3(\"%1\", arguments); }")
                         .arg(name, match.captured(2).trimmed(), sender);
    copied = match.capturedEnd();
    if (!result.native_names.contains(name)) result.native_names.append(name);
  }
  result.source += source.mid(copied);
  return result;
}

QString BridgePrelude() {
  return QString::fromUtf8(kPrelude).arg(QLatin1String(kBridgeObjectName),
                                         QLatin1String(kBridgeSenderName),
                                         QString::number(kInvokeMethodMessageType));
}

bool ExtensionRegistry::Register(const QString& name, const QString& source,
                                 CefRefPtr<CefV8Handler> handler) {
  if (name.isEmpty() || !handler) return false;
  const RewrittenExtension rewritten =
      RewriteNativeDeclarations(source, QLatin1String(kBridgeSenderName));
  const auto same_name = std::find_if(extensions_.begin(), extensions_.end(),
                                      [&name](const Extension& e) { return e.name == name; });
  if (same_name != extensions_.end())
    same_name->rewritten_source = rewritten.source;
  else
    extensions_.append({name, rewritten.source});
  for (const QString& native_name : rewritten.native_names) handlers_[native_name] = handler;
  return true;
}

QString ExtensionRegistry::Script() const {
  QString script = BridgePrelude();
  for (const Extension& extension : extensions_)
    script += extension.rewritten_source + QLatin1Char('\n');
  return script;
}

CefRefPtr<CefV8Handler> ExtensionRegistry::HandlerFor(const QString& native_name) const {
  const auto found = handlers_.find(native_name);
  return found == handlers_.end() ? nullptr : found->second;
}

BridgeEndpoint::BridgeEndpoint(QObject* parent) : QObject(parent) {}

void BridgeEndpoint::invoke(const QString& name, const QJsonValue& arguments) {
  REQUIRE_UI_THREAD();
  // A call that arrives on the way out is not the page's to make any more.
  if (!korvo::win::EndAdmits()) return;
  CefRefPtr<CefV8Handler> handler = Extensions().HandlerFor(name);
  if (!handler) return;
  const std::optional<CefV8ValueList> values = ParseBridgeArguments(arguments);
  if (!values) return;
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  handler->Execute(FromQString(name), CefV8Value::CreateUndefined(), *values, retval, exception);
}

void AttachScriptBridge(QWebEnginePage* page) {
  auto* channel = new QWebChannel(page);
  channel->registerObject(QLatin1String(kBridgeObjectName), new BridgeEndpoint(channel));
  page->setWebChannel(channel, QWebEngineScript::MainWorld);
}

void InstallBridgeScript(QWebEngineProfile* profile) {
  InstallFrameScript(profile, QLatin1String(kBridgeScriptName), Extensions().Script(),
                     QWebEngineScript::MainWorld);
}

}  // namespace korvo::cef

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  REQUIRE_UI_THREAD();
  using namespace korvo::cef;
  if (!Extensions().Register(ToQString(extension_name), ToQString(javascript_code), handler))
    return false;
  // Pages made from now on get the new script; the bridge reaches each frame
  // at its creation.
  if (Engine* engine = Engine::Get()) InstallBridgeScript(engine->profile());
  return true;
}
