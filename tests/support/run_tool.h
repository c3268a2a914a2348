// Runs a command-line tool to its end and keeps what it said.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>

namespace korvo::test {

struct ToolRun {
  int exit_code = -1;  // -1 when the tool did not start, crashed or ran out of time
  QString output;      // standard output and standard error together
};

ToolRun RunTool(const QString& program, const QStringList& arguments,
                const QString& working_dir = QString(), int timeout_ms = 60000);

// The tool's standard output, trimmed, run in the environment; empty when it
// failed or ran out of time.
QString ToolOutput(const QProcessEnvironment& environment, const QString& program,
                   const QStringList& arguments, int timeout_ms);

// The first line a started process writes on standard output, trimmed;
// empty when the process ends or the time runs out first.
QByteArray FirstLineOf(QProcess& process, std::chrono::milliseconds timeout);

}  // namespace korvo::test
