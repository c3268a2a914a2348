// The environments the tests start the helper process in.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "support/wait_until.h"
#include "support/x_session.h"

namespace korvo::test {

// The helper on a pinned environment: no display, no chosen platform.
inline QProcessEnvironment HelperEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  return environment;
}

// The helper on the session's display, on the platform it chooses itself,
// with a runtime folder of its own (Qt warns without one); killed when the
// test ends.
class HelperOnDisplay {
 public:
  HelperOnDisplay(const XSession& session, const QStringList& arguments) {
    QProcessEnvironment environment = HelperEnvironment();
    environment.insert("DISPLAY", session.display());
    environment.insert("XDG_RUNTIME_DIR", runtime_dir_.path());
    process_.setProcessEnvironment(environment);
    process_.start(KORVO_WIN_TEST_HELPER, arguments);
  }
  ~HelperOnDisplay() {
    process_.kill();
    process_.waitForFinished();
  }
  // The words of the first line it reports.
  QStringList FirstLine() {
    WaitUntil([&] { return process_.canReadLine() || process_.state() == QProcess::NotRunning; });
    return QString::fromUtf8(process_.readLine()).simplified().split(' ');
  }
  QProcess& process() { return process_; }

 private:
  QTemporaryDir runtime_dir_;
  QProcess process_;
};

}  // namespace korvo::test
