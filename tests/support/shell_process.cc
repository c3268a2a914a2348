/*
 * Lays out a folder for the shell to run in, starts the shell there on a given display, and
 * reaches its pages through a DevTools port. The port is reserved before the start and must be
 * handed to the shell through arguments(), since the later script calls connect to it. Progress is
 * followed by polling: the shell's standard output tells of a finished load, the X session of its
 * windows, and DevTools of its pages.
 */
#include "support/shell_process.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QUrl>

#include "support/devtools_client.h"
#include "support/reserved_port.h"
#include "support/test_files.h"
#include "support/wait_until.h"

namespace korvo::test {

ShellFolder::ShellFolder(const QString& executable, const QString& start_page_html) {
  QFile::copy(executable, this->executable());
  QDir(path()).mkpath("webapp");
  QDir(path()).mkpath("run");
  QDir(path()).mkpath("home/Downloads");
  // An XDG runtime folder has to be open to its owner alone.
  QFile::setPermissions(runtime_dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  WriteFile("webapp/index.html", start_page_html.toUtf8());
}

void ShellFolder::WriteFile(const QString& relative_path, const QByteArray& content) const {
  korvo::test::WriteFile(path(), relative_path, content);
}

ShellProcess::ShellProcess(const ShellFolder& folder, const QString& display,
                           const QStringList& arguments)
    : ShellProcess(folder, display, ShellStart{arguments, {}, {}, {}}) {}

ShellProcess::ShellProcess(const ShellFolder& folder, const QString& display,
                           const ShellStart& start) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The test executable may have set this to "offscreen"; inherited, it would keep the shell's
  // windows off the display.
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("DISPLAY", display);
  environment.insert("XDG_RUNTIME_DIR", folder.runtime_dir());
  environment.insert("HOME", folder.home());
  if (display.isEmpty()) environment.remove("DISPLAY");
  // Applied last, so a test's values override those above. A null value removes the variable,
  // while an empty one that is not null sets it to nothing.
  for (const auto& [name, value] : start.environment) {
    if (value.isNull())
      environment.remove(name);
    else
      environment.insert(name, value);
  }
  process_.setProcessEnvironment(environment);
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  const QString program = start.program.isEmpty() ? folder.executable() : start.program;
  if (start.redirections.isEmpty()) {
    process_.start(program, start.arguments);
  } else {
    // $0 is the program, "$@" its arguments; exec keeps the process id.
    process_.start(
        "/bin/sh",
        QStringList{"-c", "exec \"$0\" \"$@\" " + start.redirections, program} + start.arguments);
  }
  process_.waitForStarted(10000);
}

ShellProcess::~ShellProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  // A hard kill, so the shell runs no shutdown code; the wait lets QProcess see the end before it
  // is destroyed.
  process_.kill();
  process_.waitForFinished(10000);
}

bool ShellProcess::WaitForExit(int timeout_ms) {
  // The state comes first because waitForFinished() returns false for a process that has already
  // ended.
  return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeout_ms);
}

QString ShellProcess::Output() {
  // Reading drains the pipe, so the bytes are kept and each call returns everything since the
  // start. Decoding the whole buffer also mends a UTF-8 character split between two reads.
  output_ += process_.readAllStandardOutput();
  return QString::fromUtf8(output_);
}

QString ShellProcess::Errors() {
  errors_ += process_.readAllStandardError();
  return QString::fromUtf8(errors_);
}

// Waits for the load line first and for the window after it; the result is empty when the line
// does not come in time.
QString ShellProcess::LoadedMainWindow(const XSession& x) {
  // The shell writes this line at every load end.
  if (!WaitUntil([&] { return Output().contains("OnBeforePopup END"); })) return QString();
  return x.WaitForWindow("^Merovan$");
}

QStringList ShellProcess::OtherWindows(const XSession& x, const QStringList& known_windows) const {
  QStringList windows = x.windows().ShownOf(pid());
  for (const QString& known : known_windows) windows.removeAll(known);
  return windows;
}

QString ShellProcess::WaitForOtherWindow(const XSession& x, const QString& main_window,
                                         std::chrono::milliseconds timeout) const {
  QString other;
  WaitUntil(
      [&] {
        const QStringList others = OtherWindows(x, {main_window});
        // Set afresh at each poll, so it stays empty after a timeout; of several other windows,
        // the last listed is taken.
        other = others.isEmpty() ? QString() : others.last();
        return !other.isEmpty();
      },
      timeout);
  return other;
}

ShellPages::ShellPages(const ShellFolder&) : port_(ReservePort()) {}

QStringList ShellPages::arguments() const {
  return {"--remote-debugging-port=" + QString::number(port_)};
}

QString ShellPages::AppPageUrl(const QString& page) {
  // The web app's index.html is its folder's address ("index.html#x" is
  // korvo://app/#x).
  const QString index = QStringLiteral("index.html");
  return QStringLiteral("korvo://app/") + (page.startsWith(index) ? page.mid(index.size()) : page);
}

QJsonValue ShellPages::Evaluate(const QString& page, const QString& script) const {
  return EvaluateInPage(port_, AppPageUrl(page), script);
}

QJsonValue ShellPages::Evaluate(const QUrl& page, const QString& script) const {
  return EvaluateInPage(port_, page.toString(), script);
}

// Takes the address exactly as given, without the mapping that AppPageUrl() applies to page names.
QJsonValue ShellPages::EvaluateListed(const QString& listed_url, const QString& script) const {
  return EvaluateInPage(port_, listed_url, script);
}

bool ShellPages::WaitFor(const QString& page, const QString& script) const {
  // toBool() accepts only a JSON true: a script that yields 1 or "yes" keeps polling until the 30
  // seconds are over.
  return WaitUntil([&] { return Evaluate(page, script).toBool(); }, std::chrono::seconds(30));
}

QJsonObject ShellPages::Command(const QString& page, const QString& method) const {
  return DevToolsCommand(port_, AppPageUrl(page), method, {});
}

QStringList ShellPages::OpenPages() const { return PageUrls(port_); }

}  // namespace korvo::test
