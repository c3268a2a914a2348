// The switches handed to Chromium at start-up.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "cef/cef_string.h"

namespace korvo::cef {

// "zh-cn" -> "zh-CN", "en_us" -> "en-US", "fr" -> "fr"; empty stays empty.
QString ChromiumLocale(const QString& locale);

// The text for QTWEBENGINE_CHROMIUM_FLAGS: the existing flags, then the
// switches ("--name" or "--name=value"), then --single-process when asked,
// then --lang=<locale> when one is given. Values holding blanks are quoted.
QByteArray ChromiumFlags(const QByteArray& existing, const std::vector<CefString>& switches,
                         bool single_process, const QString& locale);

}  // namespace korvo::cef
