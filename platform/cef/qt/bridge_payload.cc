/*
 * Rebuilds a native call's arguments from JSON text: an array with one tagged entry per argument,
 * either [tag] or [tag, value]. For example, [["int32",800],["null"]] gives an integer and a null.
 * ParseArgument converts one entry and answers null for a malformed one, which makes
 * ParseBridgePayload reject the whole call.
 */
#include "cef/qt/bridge_payload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>
#include <limits>

#include "cef/qt/qt_string.h"
#include "cef/qt/v8_value.h"

namespace korvo::cef {
namespace {

// JSON has no literal for NaN or the infinities, and JavaScript's JSON.stringify writes -0 as 0,
// so these four doubles are accepted as strings.
std::optional<double> SpecialDouble(const QString& text) {
  if (text == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
  if (text == QLatin1String("Infinity")) return std::numeric_limits<double>::infinity();
  if (text == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
  if (text == QLatin1String("-0")) return -0.0;
  return std::nullopt;
}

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
  // The range test must precede the cast, since converting an out-of-range double to int is
  // undefined behaviour.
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

}  // namespace

std::optional<CefV8ValueList> ParseBridgePayload(const QString& payload) {
  // Counts UTF-16 units, before the text is converted or parsed.
  if (payload.size() > kMaxBridgePayloadChars) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  CefV8ValueList arguments;
  for (const QJsonValue& item : document.array()) {
    CefRefPtr<CefV8Value> argument = ParseArgument(item);
    // Skipping a bad entry would shift later arguments to wrong positions. An empty array is valid
    // and gives an empty list, not nullopt.
    if (!argument) return std::nullopt;
    arguments.push_back(argument);
  }
  return arguments;
}

}  // namespace korvo::cef
