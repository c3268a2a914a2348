// The built executable run from a folder of its own, beside a test web app,
// on a test display, with a private runtime folder (so its single-instance
// lock is the test's own).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace korvo::test {

class ShellFolder {
 public:
  // Copies the executable into a new folder and writes webapp/index.html.
  ShellFolder(const QString& executable, const QString& start_page_html);
  QString path() const { return folder_.path(); }
  QString executable() const { return folder_.path() + "/korvo"; }
  // A folder for XDG_RUNTIME_DIR, shared by the instances of one test.
  QString runtime_dir() const { return folder_.path() + "/run"; }
  void WriteFile(const QString& relative_path, const QByteArray& content) const;

 private:
  QTemporaryDir folder_;
};

class ShellProcess {
 public:
  ShellProcess(const ShellFolder& folder, const QString& display,
               const QStringList& arguments = {});
  ~ShellProcess();

  bool WaitForExit(int timeout_ms = 30000);
  bool IsRunning() const { return process_.state() != QProcess::NotRunning; }
  int ExitCode() const { return process_.exitCode(); }
  bool ExitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
  qint64 pid() const { return process_.processId(); }
  // Everything written to standard output so far.
  QString Output();
  // Everything written to standard error so far.
  QString Errors();

 private:
  QProcess process_;
  QByteArray output_;
  QByteArray errors_;
};

}  // namespace korvo::test
