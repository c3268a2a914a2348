// Conversions between CefString and QString; both hold UTF-16, so nothing is
// lost either way.
#pragma once

#include <QString>

#include "cef/cef_string.h"

namespace korvo::cef {

inline QString ToQString(const CefString& text) {
  return QString::fromStdU16String(text.ToString16());
}

inline CefString FromQString(const QString& text) { return CefString(text.toStdU16String()); }

}  // namespace korvo::cef
