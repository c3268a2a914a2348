// Puts a finished download where the user chose, off the UI thread: the
// windows never wait for the device. On one file system the file is flushed
// to the device and renamed; to another one (a USB stick) it is copied into a
// hidden file beside the target, flushed and renamed into place. Either way
// the target never holds half a file, also after a power cut.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace korvo::cef {

// Moves from to to, replacing what is there. done runs on the UI thread once
// the move is over (not at all when context goes first), with an empty text
// on success, else what went wrong; from is then still there, whole.
void MoveFile(const QString& from, const QString& to, QObject* context,
              std::function<void(const QString& error)> done);

// The hidden copy a move to another file system writes beside to.
QString CopyPathFor(const QString& to);

}  // namespace korvo::cef
