// Paths that reach the engine as CefStrings. A path is bytes; its wide text
// keeps the bytes that are not UTF-8 as escapes (see win/file_names.h),
// while Qt takes file names and file URLs as UTF-8 text.
#pragma once

#include <QString>
#include <QUrl>
#include <string>

#include "cef/cef_string.h"

namespace korvo::cef {

// The path's bytes, exactly.
std::string FileNameBytes(const CefString& path);
// A file URL for the absolute path; bytes that are not UTF-8 are
// percent-encoded as they are, which Chromium reads back as the same bytes.
QUrl FileUrl(const std::string& path);
// A name for the path that Qt's file functions open. A path that is not
// UTF-8 goes through a descriptor of its deepest folder that is not:
// /proc/self/fd/N/<the rest>, the descriptor held for the rest of the
// process. Empty when that folder cannot be opened.
QString QtFilePath(const std::string& path);

}  // namespace korvo::cef
