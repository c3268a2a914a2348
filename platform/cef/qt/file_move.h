// Puts a finished download where the user chose. On one file system that is
// one rename. To another one (a USB stick) the file is copied off the UI
// thread into a hidden file beside the target, flushed to the device and
// renamed into place: the target never holds half a file, and the windows
// never wait for the device.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace korvo::cef {

// Moves from to to, replacing what is there. done runs on the UI thread once
// the move is over (at once for a rename, not at all when context goes
// first), with an empty text on success, else what went wrong; from is then
// still there, whole.
void MoveFile(const QString& from, const QString& to, QObject* context,
              std::function<void(const QString& error)> done);

// The hidden copy a move to another file system writes beside to.
QString CopyPathFor(const QString& to);

}  // namespace korvo::cef
