// Names a hostile server gives its downloads, met as the user meets them in
// the built shell under Xvfb with a window manager: a link pressed with Enter,
// the save dialog accepted with Enter. Whatever the name, the file lands in
// the downloads folder under a plain name, nothing is written anywhere else,
// and the shell goes on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include "support/loopback_http_server.h"
#include "support/recording_opener.h"
#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;

namespace {

struct NameCase {
  const char* note;
  QByteArray content_disposition;
  QString saved_name;  // in the downloads folder
};

// Every file under the folder, by path relative to it, sorted, leaving out
// what the shell and Qt keep for themselves: the browser storage, Qt's caches
// and the file dialog's last folder.
QStringList FilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString path = QDir(folder).relativeFilePath(entries.next());
    if (!path.startsWith("Webkit/") && !path.startsWith("home/.cache/") &&
        path != "home/.config/QtProject.conf")
      files.append(path);
  }
  files.sort();
  return files;
}

// The whole content of a file; empty when there is none.
QByteArray ContentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The files in the working folder, which the shell shares with the test.
QStringList WorkingFolderFiles() { return QDir().entryList(QDir::Files | QDir::Hidden); }

// Drives the shell's one window and its save dialogs with real keys.
class DesktopKeys {
 public:
  DesktopKeys(const XSession& x, const ShellProcess& shell, QString main_window)
      : x_(x), shell_(shell), main_window_(std::move(main_window)) {}

  void PressEnterInMainWindow() const { x_.PressKeyIn(main_window_, "Return"); }

  // The shell's visible window other than the main one, once there is one;
  // empty when none came.
  QString WaitForDialog() const {
    QString dialog;
    WaitUntil([&] {
      dialog = OtherWindow();
      return !dialog.isEmpty();
    });
    return dialog;
  }

  // Types the text over what the window's focused field holds.
  void TypeIn(const QString& window, const QString& text) const {
    x_.PressKeyIn(window, "ctrl+a");
    x_.Run("xdotool", {"type", "--delay", "20", text});
  }

  bool WaitForDialogToClose() const {
    return WaitUntil([&] { return OtherWindow().isEmpty(); });
  }

 private:
  QString OtherWindow() const {
    const QStringList windows = x_.windows().ShownOf(shell_.pid());
    for (const QString& window : windows)
      if (window != main_window_) return window;
    return QString();
  }

  const XSession& x_;
  const ShellProcess& shell_;
  const QString main_window_;
};

}  // namespace

// Each name the server sends is proposed as a plain name in the downloads
// folder, so Enter saves it there; the parent folders, a start-up folder, the
// file system's root and the working folder get nothing, not even a part
// file, and Escape saves nothing. Then, with the downloads folder gone, the
// next dialog makes it again and saves there; a path the user types is
// followed. The page hears of every download as before.
TEST(DownloadNamesTest, HostileNamesAreSavedUnderPlainNamesInTheDownloadsFolder) {
  const NameCase cases[] = {
      {"up into a start-up folder", R"(attachment; filename="../.config/autostart/evil.desktop")",
       "evil.desktop"},
      {"two folders up", R"(attachment; filename="../../up.txt")", "up.txt"},
      {"a sub-folder that does not exist", R"(attachment; filename="sub/inner.txt")", "inner.txt"},
      {"a chain up to the root",
       "attachment; filename=\"" + QByteArray("../").repeated(30) + "deep.txt\"", "deep.txt"},
      {"folders encoded in the extended form", "attachment; filename*=UTF-8''..%2F..%2Fencoded.txt",
       "encoded.txt"},
      {"a newline", "attachment; filename*=UTF-8''line%0Abreak.txt", "linebreak.txt"},
      {"a right-to-left override", "attachment; filename*=UTF-8''%E2%80%AEtxt.exe", "txt.exe"},
      {"a NUL byte", "attachment; filename*=UTF-8''nul%00byte.txt", "nulbyte.txt"},
      {"bytes that are not UTF-8", "attachment; filename=\"odd\xff\xfe.bin\"",
       u"odd\u00ff\u00fe.bin"_qs},
      {"an isolate sent as raw bytes", "attachment; filename=\"\xe2\x81\xa6iso.txt\"", "iso.txt"},
      {"a hidden file", R"(attachment; filename=".bashrc")", "bashrc"},
      {"two dots", R"(attachment; filename="..")", "download"},
      {"a very long name", "attachment; filename=\"" + QByteArray(300, 'L') + ".txt\"",
       QString(196, 'L') + ".txt"},
  };
  LoopbackHttpServer server;
  // Each download is a link in the start page, by id.
  QString links;
  const auto offer = [&](const QString& id, const QByteArray& content_disposition,
                         const QByteArray& content) {
    HttpReply file(200, "application/octet-stream", content);
    file.headers = {{"Content-Disposition", content_disposition}};
    server.Serve("/" + id, file);
    links += QString("<a id=%1 href='%2'>%1</a>\n").arg(id, server.Url("/" + id).toString());
  };
  for (int i = 0; i < int(std::size(cases)); ++i)
    offer(QString("c%1").arg(i), cases[i].content_disposition,
          QByteArray("content of case ") + cases[i].note);
  offer("cancelled", R"(attachment; filename="../cancelled.txt")", "never saved");
  offer("again", "attachment; filename=again.txt", "content of the last download");
  offer("typed", R"(attachment; filename="../server.txt")", "content the user placed");
  // Each finished download opens its folder: recorded, not opened.
  RecordingOpener opener;
  ShellOnDisplay started(R"(<html><body>)" + links + R"(<script>
window.calls = [];
window.OnBeforeDownload = () => calls.push('before');
window.OnDownloadComplete = () => calls.push('complete');
</script></body></html>)");
  ASSERT_TRUE(started.ready()) << started.Errors();
  ASSERT_TRUE(started.pages.WaitFor("index.html", "document.readyState === 'complete'"))
      << started.shell.Errors().toStdString();
  const QString downloads = started.folder.home() + "/Downloads";
  const QStringList files_before = FilesUnder(started.folder.path());
  const QStringList working_folder_before = WorkingFolderFiles();
  const DesktopKeys keys(started.x, started.shell, started.x.WaitForWindow("^Merovan$"));

  // Presses the link with Enter, then in the save dialog types the path when
  // one is given, over the proposed one, and presses the key; whether the
  // dialog came and went.
  const auto answer_download = [&](const QString& link_id, const char* key,
                                   const QString& typed_path = QString()) {
    started.pages.Evaluate("index.html",
                           QString("document.getElementById('%1').focus()").arg(link_id));
    keys.PressEnterInMainWindow();
    const QString dialog = keys.WaitForDialog();
    if (dialog.isEmpty()) return false;
    if (!typed_path.isEmpty()) keys.TypeIn(dialog, typed_path);
    started.x.PressKeyIn(dialog, key);
    return keys.WaitForDialogToClose();
  };
  const auto page_heard = [&](const QString& calls) {
    return started.pages.WaitFor("index.html", QString("calls.join() === '%1'").arg(calls));
  };

  QStringList calls;
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const NameCase& c = cases[i];
    ASSERT_TRUE(answer_download(QString("c%1").arg(i), "Return")) << c.note;
    calls << "before"
          << "complete";
    ASSERT_TRUE(page_heard(calls.join(','))) << c.note;
    EXPECT_EQ(ContentOf(downloads + "/" + c.saved_name), QByteArray("content of case ") + c.note)
        << c.note;
  }
  // Escape in the dialog saves nothing at all.
  ASSERT_TRUE(answer_download("cancelled", "Escape"));
  calls << "before";
  EXPECT_TRUE(page_heard(calls.join(',')));

  QStringList expected_files = files_before;
  for (const NameCase& c : cases) expected_files.append("home/Downloads/" + c.saved_name);
  expected_files.sort();
  EXPECT_EQ(FilesUnder(started.folder.path()).join('\n').toStdString(),
            expected_files.join('\n').toStdString());
  EXPECT_EQ(WorkingFolderFiles(), working_folder_before);
  EXPECT_FALSE(QFile::exists("/deep.txt"));
  EXPECT_FALSE(QFile::exists("/deep.txt.download"));
  EXPECT_FALSE(QDir(started.folder.home() + "/.config/autostart").exists());

  // With the downloads folder gone, the dialog makes it again and opens there.
  ASSERT_TRUE(QDir(downloads).removeRecursively());
  ASSERT_TRUE(answer_download("again", "Return"));
  calls << "before"
        << "complete";
  EXPECT_TRUE(page_heard(calls.join(',')));
  EXPECT_EQ(ContentOf(downloads + "/again.txt"), "content of the last download");
  EXPECT_EQ(QDir(downloads).entryList(QDir::Files | QDir::Hidden), QStringList{"again.txt"});

  // A path the user types is the user's choice, outside the downloads folder too.
  const QString typed_path = started.folder.home() + "/Documents/typed.txt";
  ASSERT_TRUE(QDir(started.folder.home()).mkdir("Documents"));
  ASSERT_TRUE(answer_download("typed", "Return", typed_path));
  calls << "before"
        << "complete";
  EXPECT_TRUE(page_heard(calls.join(',')));
  EXPECT_EQ(ContentOf(typed_path), "content the user placed");
  EXPECT_FALSE(QFile::exists(downloads + "/server.txt"));

  EXPECT_TRUE(started.shell.IsRunning());
}

// Two downloads of one name, both running when their save dialogs are
// answered: the second's dialog proposes a free name, and when the user types
// the first one's name there anyway it gets a free one beside it. Neither file
// overwrites the other.
TEST(DownloadNamesTest, TwoOfOneNameNeitherOverwrites) {
  LoopbackHttpServer server;
  for (const char* which : {"first", "second"}) {
    HttpReply reply = SlowDownload("report.csv");
    reply.body = QByteArray(which).repeated(4096);
    server.Serve(QString("/%1/report.csv").arg(which), reply);
  }
  ShellOnDisplay started(QString(R"(<html><body>
<a id=first href="%1">first</a><a id=second href="%2">second</a><script>
window.completes = 0;
window.OnBeforeDownload = () => {};
window.OnDownloadUpdated = () => {};
window.OnDownloadComplete = () => ++completes;
</script></body></html>)")
                             .arg(server.Url("/first/report.csv").toString(),
                                  server.Url("/second/report.csv").toString()));
  ASSERT_TRUE(started.ready()) << started.Errors();
  const QString downloads = started.folder.home() + "/Downloads";

  started.pages.Evaluate("index.html", "document.getElementById('first').click(); true");
  const QString first_dialog = started.shell.WaitForOtherWindow(started.x, started.main_window);
  ASSERT_FALSE(first_dialog.isEmpty());
  started.pages.Evaluate("index.html", "document.getElementById('second').click(); true");
  QString second_dialog;
  ASSERT_TRUE(WaitUntil([&] {
    for (const QString& window :
         started.shell.OtherWindows(started.x, {started.main_window, first_dialog}))
      second_dialog = window;
    return !second_dialog.isEmpty();
  }));
  // The second, in front, typed over with the first one's name; then the
  // first as proposed.
  started.x.PressKeyIn(second_dialog, "ctrl+a");
  started.x.Run("xdotool", {"type", "--delay", "20", downloads + "/report.csv"});
  started.x.PressKeyIn(second_dialog, "Return");
  ASSERT_TRUE(WaitUntil(
      [&] { return !started.shell.OtherWindows(started.x, {}).contains(second_dialog); }));
  started.x.PressKeyIn(first_dialog, "Return");

  EXPECT_TRUE(started.pages.WaitFor("index.html", "completes === 2"));
  QFile first(downloads + "/report.csv");
  QFile second(downloads + "/report (1).csv");
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), QByteArray("first").repeated(4096));
  EXPECT_EQ(second.readAll(), QByteArray("second").repeated(4096));
  EXPECT_EQ(QDir(downloads).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({"report (1).csv", "report.csv"}));
}
