/*
 * Builds the script that gives a frame its native-call function and then runs the extension
 * sources. On load the prelude captures the channel's transport and the built-ins it uses, and
 * defines the sender once per document. Each call turns its arguments into one JSON text and sends
 * that text as a string inside the message, so tags survive the channel unchanged. Arguments 1 and
 * -0, for example, give [["int32",1],["double","-0"]].
 */
#include "cef/qt/bridge_script.h"

namespace korvo::cef {
namespace {

// %1: the published object's name, %2: the sender's global name.
// Each argument is sent as [tag] or [tag, value]; numbers that JSON cannot
// carry (NaN, the infinities, -0) travel as text. No Array method and no
// global looked up after load is used.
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
  var objectName = stringify('%1');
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
    var payload = '[';
    for (var i = 0; i < args.length; i++) payload += (i === 0 ? '' : ',') + tag(args[i]);
    payload += ']';
    var message = '{"type":6,"object":' + objectName + ',"method":"invoke","id":0,"args":[' +
        stringify('' + name) + ',' + stringify(payload) + ']}';
    apply(send, transport, [message]);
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

}  // namespace

// The prelude text may hold no other "%" followed by a digit, because arg() would take it for a
// place marker. Both names land inside single-quoted JavaScript strings, so they must contain no
// quote or backslash.
QString BridgePrelude() {
  return QString::fromUtf8(kPrelude).arg(QLatin1String(kBridgeObjectName),
                                         QLatin1String(kBridgeSenderName));
}

QString BridgeScript(const QStringList& rewritten_sources) {
  QString script = BridgePrelude();
  // The newline keeps a source that ends in a line comment from swallowing the start of the next.
  // All sources run as one script, so a syntax error in one stops the whole script, prelude
  // included.
  for (const QString& source : rewritten_sources) script += source + QLatin1Char('\n');
  return script;
}

}  // namespace korvo::cef
