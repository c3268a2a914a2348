// The Debian package as a user meets it: made with cpack from the build
// folder, once for these tests, installed with dpkg (into a scratch system,
// so the machine running the test stays as it was), started from its menu
// entry on an X display with a window manager, and removed.
#include "support/debian_package.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include "support/about_box.h"
#include "support/desktop_user.h"
#include "support/devtools_client.h"
#include "support/reserved_port.h"
#include "support/run_tool.h"
#include "support/scratch_root.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using korvo::test::CloseAboutBoxWithEnter;
using korvo::test::DebianPackageIn;
using korvo::test::DesktopUser;
using korvo::test::DevToolsCommand;
using korvo::test::PackageField;
using korvo::test::PackageFiles;
using korvo::test::ReservePort;
using korvo::test::RunTool;
using korvo::test::ScratchRoot;
using korvo::test::ShellPages;
using korvo::test::ToolRun;
using korvo::test::WaitForAboutBox;
using korvo::test::WaitUntil;
using korvo::test::XSession;

namespace {

constexpr char kProgramFolder[] = "usr/lib/korvo";
constexpr char kMenuEntry[] = "usr/share/applications/korvo.desktop";
const int kIconSizes[] = {16, 32, 48, 64, 72, 96, 128, 256};

// What the package must install, and nothing more: the program, the web app
// it was configured with, the menu entry, the icons, the manual page, and the
// copyright, changelog and reference in the package's documentation folder.
QStringList ExpectedFiles() {
  QStringList files = {"usr/bin/korvo",
                       QString(kProgramFolder) + "/korvo",
                       kMenuEntry,
                       "usr/share/man/man1/korvo.1.gz",
                       "usr/share/doc/korvo/copyright",
                       "usr/share/doc/korvo/changelog.gz",
                       "usr/share/doc/korvo/web-apps.md",
                       "usr/share/doc/korvo/operators.md"};
  for (int size : kIconSizes)
    files << QString("usr/share/icons/hicolor/%1x%1/apps/korvo.png").arg(size);
  QDirIterator webapp(KORVO_PACKAGE_WEBAPP, QDir::Files, QDirIterator::Subdirectories);
  while (webapp.hasNext())
    files << QString(kProgramFolder) + "/webapp/" +
                 QDir(KORVO_PACKAGE_WEBAPP).relativeFilePath(webapp.next());
  files.sort();
  return files;
}

// A key's value in a group of a desktop entry file, [Desktop Entry] unless
// another is named.
QString DesktopEntryValue(const QString& entry_file, const QString& key,
                          const QString& group = "Desktop Entry") {
  QFile file(entry_file);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  bool in_group = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith('['))
      in_group = line.trimmed() == "[" + group + "]";
    else if (in_group && line.section('=', 0, 0).trimmed() == key)
      return line.section('=', 1).trimmed();
  }
  return QString();
}

// Exec as a launcher runs it: split into words, field codes dropped.
QStringList ExecCommand(const QString& exec) {
  QStringList command = QProcess::splitCommand(exec);
  command.removeIf([](const QString& word) { return word.startsWith('%'); });
  return command;
}

// The <title> of an HTML file.
QString TitleOf(const QString& html_file) {
  QFile file(html_file);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  static const QRegularExpression title("<title>(.*)</title>");
  return title.match(QString::fromUtf8(file.readAll())).captured(1).trimmed();
}

// The title of the page at url once it has loaded, seen through DevTools.
QString LoadedTitle(quint16 devtools_port, const QString& url) {
  const QJsonObject reply =
      DevToolsCommand(devtools_port, url, "Runtime.evaluate",
                      {{"expression", "document.readyState == 'complete' ? document.title : null"},
                       {"returnByValue", true}});
  return reply.value("result").toObject().value("value").toString();
}

// Closes the program's window as the user does, once its start page has
// loaded, and waits for its end.
bool CloseWithAltF4(const XSession& x, QProcess& program) {
  QByteArray output;
  if (!WaitUntil([&] {
        output += program.readAllStandardOutput();
        return output.contains("OnBeforePopup END");
      }))
    return false;
  const QString window = x.WaitForWindow("^Merovan$");
  x.PressKeyIn(window, "alt+F4");
  return program.waitForFinished(30000);
}

void SetWritable(const QString& folder, bool writable) {
  const QFile::Permissions read = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  QFile::setPermissions(folder, writable ? read | QFile::WriteOwner : read);
}

// The package made with cpack from this build folder, which CTest makes
// before these tests run (DebianPackageIsMade).
class DebianPackageTest : public testing::Test {
 protected:
  void SetUp() override {
    package_ = DebianPackageIn(KORVO_PACKAGE_DIR);
    ASSERT_FALSE(package_.isEmpty())
        << "no package in " KORVO_PACKAGE_DIR "; ctest -R DebianPackage makes it";
  }

  QString package_;
};

}  // namespace

// The package carries the project's version, declares what the program runs
// on and nothing of the build, and holds the program, its web app, menu
// entry and icons, nothing else.
TEST_F(DebianPackageTest, DeclaresWhatTheProgramNeedsAndHoldsNothingElse) {
  const QString architecture = RunTool("dpkg", {"--print-architecture"}).output.trimmed();
  EXPECT_EQ(QFileInfo(package_).fileName(),
            QString("korvo_%1_%2.deb").arg(KORVO_VERSION, architecture));
  EXPECT_EQ(PackageField(package_, "Version"), KORVO_VERSION);

  // The linked libraries (libqt6webenginewidgets6 and libqt6printsupport6,
  // the print dialog's, among them) and what the program runs or reads.
  const QString depends = PackageField(package_, "Depends");
  for (const char* needed :
       {"libqt6webenginewidgets6", "libqt6printsupport6", "libqt6webengine6-data",
        "libqt6webenginecore6-bin", "qt6-translations-l10n", "xdg-utils"})
    EXPECT_TRUE(depends.contains(needed)) << depends.toStdString();
  EXPECT_FALSE(depends.contains(QRegularExpression(R"(-dev\b|gtest|g\+\+|cmake)")))
      << depends.toStdString();
  // A CJK font, and the Qt 6 frontend of fcitx5, without which fcitx5 types
  // Latin letters into the program.
  EXPECT_EQ(PackageField(package_, "Recommends"), "fonts-wqy-microhei, fcitx5-frontend-qt6");
  // Every dependency exists and can be met on this system.
  const ToolRun apt = RunTool("apt-get", {"--simulate", "install", package_});
  EXPECT_EQ(apt.exit_code, 0) << apt.output.toStdString();

  QStringList files = PackageFiles(package_);
  files.sort();
  EXPECT_EQ(files.join('\n').toStdString(), ExpectedFiles().join('\n').toStdString());
}

// Debian's own checker finds no error and no warning in the package: its
// copyright file, changelog, maintainer's address and manual page among them.
TEST_F(DebianPackageTest, LintianFindsNoErrorOrWarning) {
  if (QStandardPaths::findExecutable("lintian").isEmpty())
    GTEST_SKIP() << "lintian is not installed; scripts/setup.sh installs it";
  const ToolRun lintian =
      RunTool("lintian", {"--tag-display-limit", "0", package_}, QString(), 300000);
  EXPECT_EQ(lintian.exit_code, 0) << lintian.output.toStdString();
  const QStringList problems = lintian.output.split('\n').filter(QRegularExpression("^[EW]: "));
  EXPECT_EQ(problems.join('\n').toStdString(), "");
}

// Installed, the package's menu entry starts the program on PATH, which shows
// the start page and keeps a user's browser storage in the user's data
// folder; removed, it leaves nothing behind, not even the storage of a run by
// the program folder's owner (root on a real system).
TEST_F(DebianPackageTest, InstallsStartsFromTheMenuAndRemovesCleanly) {
  ScratchRoot system;
  ASSERT_TRUE(system.IsValid());
  QString dpkg_output;
  ASSERT_TRUE(system.Install(package_, &dpkg_output)) << dpkg_output.toStdString();
  const QString entry = system.Path(kMenuEntry);
  const ToolRun validation = RunTool("desktop-file-validate", {entry});
  EXPECT_EQ(validation.exit_code, 0);
  EXPECT_EQ(validation.output.trimmed(), "") << validation.output.toStdString();
  EXPECT_EQ(DesktopEntryValue(entry, "Name"), KORVO_MENU_NAME);
  // The About action, named as the About entry of the window's menu without
  // its access key.
  EXPECT_EQ(DesktopEntryValue(entry, "Actions"), "about;");
  EXPECT_EQ(DesktopEntryValue(entry, "Name", "Desktop Action about"),
            QString::fromUtf8("\u5173\u4e8e Korvo..."));
  for (int size : kIconSizes)
    EXPECT_TRUE(QFileInfo::exists(system.Path(QString("usr/share/icons/hicolor/%1x%1/apps/%2.png")
                                                  .arg(size)
                                                  .arg(DesktopEntryValue(entry, "Icon")))));

  // The menu's command finds the program on the system's PATH, through a
  // link to the executable beside its web app.
  const QStringList command = ExecCommand(DesktopEntryValue(entry, "Exec"));
  const QStringList path =
      QStringList{system.Path("usr/bin")} + qEnvironmentVariable("PATH").split(':');
  const QString program = QStandardPaths::findExecutable(command.value(0), path);
  ASSERT_EQ(program, system.Path("usr/bin/korvo"));
  ASSERT_TRUE(QFileInfo(program).isSymLink());
  const QString program_folder = QFileInfo(program).canonicalPath();
  EXPECT_EQ(program_folder, QFileInfo(system.Path(kProgramFolder)).canonicalFilePath());
  const QString start_page = ShellPages::AppPageUrl("index.html");
  const QString start_page_title = TitleOf(program_folder + "/webapp/index.html");
  ASSERT_FALSE(start_page_title.isEmpty());

  XSession x;
  ASSERT_TRUE(x.IsRunning()) << "Xvfb with openbox did not start";

  // A user, who cannot write to the program's folder. (A tester who is not
  // root owns the scratch system, so the folder is made read-only for them.)
  SetWritable(program_folder, false);
  {
    DesktopUser user(DesktopUser::Rights::kUnprivileged);
    ASSERT_TRUE(user.IsReady());
    const quint16 devtools_port = ReservePort();
    QProcessEnvironment devtools;
    devtools.insert("QTWEBENGINE_REMOTE_DEBUGGING", QString::number(devtools_port));
    QProcess korvo;
    user.Start(korvo, command, path, x.display(), devtools);
    ASSERT_FALSE(x.WaitForWindow("^Merovan$").isEmpty())
        << korvo.readAllStandardError().toStdString();
    QString title;
    EXPECT_TRUE(WaitUntil([&] {
      title = LoadedTitle(devtools_port, start_page);
      return title == start_page_title;
    })) << title.toStdString();
    // Chromium keeps its storage there.
    EXPECT_TRUE(WaitUntil([&] { return !QDir(user.data_home() + "/korvo/Webkit").isEmpty(); }));
    EXPECT_EQ(QDir(program_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' '),
              "korvo webapp");
    // The About action, as the user's launcher runs it, opens the running
    // shell's About box and ends with 0.
    QProcess about_action;
    user.Start(about_action, ExecCommand(DesktopEntryValue(entry, "Exec", "Desktop Action about")),
               path, x.display());
    ASSERT_TRUE(about_action.waitForFinished(30000));
    EXPECT_EQ(about_action.exitCode(), 0) << about_action.readAllStandardError().toStdString();
    const QString about = WaitForAboutBox(x);
    ASSERT_FALSE(about.isEmpty());
    EXPECT_TRUE(CloseAboutBoxWithEnter(x, about));
    ASSERT_TRUE(CloseWithAltF4(x, korvo));
    const QString errors = QString::fromUtf8(korvo.readAllStandardError());
    // Nothing to say about the program's folder: the fallback is expected.
    EXPECT_FALSE(errors.contains(program_folder)) << errors.toStdString();
  }

  // The folder's owner keeps the browser storage beside the program, as in
  // a build folder.
  SetWritable(program_folder, true);
  {
    DesktopUser owner(DesktopUser::Rights::kTester);
    ASSERT_TRUE(owner.IsReady());
    QProcess korvo;
    owner.Start(korvo, command, path, x.display());
    ASSERT_FALSE(x.WaitForWindow("^Merovan$").isEmpty())
        << korvo.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(program_folder + "/Webkit").isDir());
    ASSERT_TRUE(CloseWithAltF4(x, korvo));
  }

  ASSERT_TRUE(system.Remove("korvo", &dpkg_output)) << dpkg_output.toStdString();
  EXPECT_EQ(system.Contents().join('\n').toStdString(), "") << dpkg_output.toStdString();
}
