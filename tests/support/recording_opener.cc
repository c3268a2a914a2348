/*
 * Puts a shell script named xdg-open first on PATH and reads back the log it keeps beside itself.
 */
#include "support/recording_opener.h"

#include <QFile>

namespace korvo::test {

RecordingOpener::RecordingOpener() : old_path_(qgetenv("PATH")) {
  QFile opener(folder_.filePath("xdg-open"));
  opener.open(QIODevice::WriteOnly);
  // Each call appends its arguments, one per line, then a record separator.
  opener.write(
      "#!/bin/sh\nlog=\"$(dirname \"$0\")/calls\"\n"
      "for argument in \"$@\"; do printf '%s\\n' \"$argument\" >> \"$log\"; done\n"
      "printf '\\036\\n' >> \"$log\"\n");
  opener.close();
  opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The old PATH stays behind the folder, since the script needs dirname from it.
  qputenv("PATH", folder_.path().toLocal8Bit() + ":" + old_path_);
}

RecordingOpener::~RecordingOpener() { qputenv("PATH", old_path_); }

QStringList RecordingOpener::Calls() const {
  QFile log(folder_.filePath("calls"));
  if (!log.open(QIODevice::ReadOnly)) return {};
  // Octal \036 in the script is \x1e here: arguments a and b are logged as "a\nb\n\x1e\n" and come
  // back as "a\nb".
  QStringList calls = QString::fromUtf8(log.readAll()).split("\x1e\n", Qt::SkipEmptyParts);
  for (QString& call : calls) call = call.trimmed();
  return calls;
}

}  // namespace korvo::test
