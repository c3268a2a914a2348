#include "support/run_tool.h"

#include <QProcess>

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
    tool.waitForFinished(5000);
  } else if (tool.exitStatus() == QProcess::NormalExit) {
    run.exit_code = tool.exitCode();
  }
  run.output = QString::fromUtf8(tool.readAll());
  return run;
}

}  // namespace korvo::test
