// The built executable run from a folder of its own, beside a test web app,
// on a test display, with a private runtime folder (so its single-instance
// lock is the test's own).
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>

#include "support/x_session.h"

namespace korvo::test {

// A start page with a heading and nothing else.
inline constexpr char kPlainPage[] = "<html><body><h1>Korvo test page</h1></body></html>";

class ShellFolder {
 public:
  // Copies the executable into a new folder and writes webapp/index.html.
  ShellFolder(const QString& executable, const QString& start_page_html);
  QString path() const { return folder_.path(); }
  QString executable() const { return folder_.path() + "/korvo"; }
  // A folder for XDG_RUNTIME_DIR, shared by the instances of one test.
  QString runtime_dir() const { return folder_.path() + "/run"; }
  // The shell's HOME, with an empty Downloads folder.
  QString home() const { return folder_.path() + "/home"; }
  void WriteFile(const QString& relative_path, const QByteArray& content) const;

 private:
  QTemporaryDir folder_;
};

// How a test changes the shell's start. Every member has an initializer, so
// a start that names only the first ones ({{"--about"}}) is complete.
struct ShellStart {
  QStringList arguments{};
  // Redirections of the standard descriptors, made by /bin/sh before it
  // becomes the shell ("<&-", "2>/dev/full").
  QString redirections{};
  // Set after the test's defaults; a null value removes the variable.
  QList<QPair<QString, QString>> environment{};
  // The executable to start, if not the folder's own (a link to it, say).
  QString program{};
};

class ShellProcess {
 public:
  ShellProcess(const ShellFolder& folder, const QString& display,
               const QStringList& arguments = {});
  ShellProcess(const ShellFolder& folder, const QString& display, const ShellStart& start);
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
  // The visible main window once the start page's load has ended; empty
  // after the time limit. A window mapped before may still be replaced as
  // the page's view joins it, so this is the one to act on.
  QString LoadedMainWindow(const XSession& x);
  // The shell's visible windows other than the known ones (its main window,
  // a popup): its dialogs and menus (and, once a popup has opened, the main
  // page's view, made a window of its own).
  QStringList OtherWindows(const XSession& x, const QStringList& known_windows) const;
  // A visible window of the shell other than the main window (a dialog), once
  // there is one; empty when none came in time.
  QString WaitForOtherWindow(const XSession& x, const QString& main_window,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

 private:
  QProcess process_;
  QByteArray output_;
  QByteArray errors_;
};

// The pages of a shell started with arguments(): scripts run in them through
// Chromium's DevTools, as a user's action would run them.
class ShellPages {
 public:
  explicit ShellPages(const ShellFolder& folder);
  // The address of the page webapp/<page>: korvo://app/<page>, the app's
  // root for its index.html (with what follows the name).
  static QString AppPageUrl(const QString& page);
  // The shell's arguments that open its DevTools port.
  QStringList arguments() const;
  // The value of the script in the page webapp/<page>; undefined while that
  // page is not open or when the script threw.
  QJsonValue Evaluate(const QString& page, const QString& script) const;
  // The same for a page elsewhere, by its whole address.
  QJsonValue Evaluate(const QUrl& page, const QString& script) const;
  // The same for an open page by its address as OpenPages() lists it.
  QJsonValue EvaluateListed(const QString& listed_url, const QString& script) const;
  // Whether the script's value became true in time.
  bool WaitFor(const QString& page, const QString& script) const;
  // The result of a DevTools command sent to the page webapp/<page>; empty
  // when the page is not open or no reply came.
  QJsonObject Command(const QString& page, const QString& method) const;
  // The addresses of the pages open now, wherever they are.
  QStringList OpenPages() const;

 private:
  quint16 port_;
};

}  // namespace korvo::test
