// A stand-in for the desktop's opener (xdg-open), first on PATH while it
// lives, that records each call's arguments instead of opening anything.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace korvo::test {

class RecordingOpener {
 public:
  RecordingOpener();
  ~RecordingOpener();
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // One entry per call: its arguments, each on a line of its own.
  QStringList Calls() const;

 private:
  QTemporaryDir folder_;
  QByteArray old_path_;
};

}  // namespace korvo::test
