/*
 * Runs child processes with time limits. RunTool keeps the output of a failed run too, ToolOutput
 * gives it only for exit code 0, and FirstLineOf reads from a process that the caller started and
 * still owns.
 */
#include "support/run_tool.h"

#include <QProcess>

#include "support/wait_until.h"

namespace korvo::test {

ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& working_dir,
                int timeout_ms) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  if (!working_dir.isEmpty()) tool.setWorkingDirectory(working_dir);
  tool.start(program, arguments);
  ToolRun run;
  if (!tool.waitForFinished(timeout_ms)) {
    tool.kill();
    // Lets the kill take effect before the output is read; exit_code stays -1.
    tool.waitForFinished(5000);
  } else if (tool.exitStatus() == QProcess::NormalExit) {
    run.exit_code = tool.exitCode();
  }
  run.output = QString::fromUtf8(tool.readAll());
  return run;
}

QString ToolOutput(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeout_ms) {
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start(program, arguments);
  if (!tool.waitForFinished(timeout_ms) || tool.exitStatus() != QProcess::NormalExit ||
      tool.exitCode() != 0) {
    tool.kill();
    tool.waitForFinished(1000);
    return QString();
  }
  return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QByteArray FirstLineOf(QProcess& process, std::chrono::milliseconds timeout) {
  QByteArray line;
  WaitUntil(
      [&] {
        // Output may come in pieces: "ab" and then "c\nd" add up to "abc\nd", which yields "abc".
        // What was read past the newline is dropped.
        process.waitForReadyRead(100);
        line += process.readAllStandardOutput();
        return line.contains('\n') || process.state() == QProcess::NotRunning;
      },
      timeout);
  return line.contains('\n') ? line.left(line.indexOf('\n')).trimmed() : QByteArray();
}

}  // namespace korvo::test
