// Downloads reported to the page that started them, on the real engine with
// a loopback server; the save dialog is answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "client/main_client_handler.h"
#include "qt/engine.h"
#include "qt/save_dialog.h"
#include "support/in_process_shell.h"
#include "support/loopback_http_server.h"
#include "support/recording_opener.h"
#include "support/wait_until.h"

using namespace korvo::test;

namespace {

// Records the download calls a page receives, in order.
const char kRecorder[] =
    "window.calls = [];"
    "window.OnBeforeDownload = () => calls.push(['before']);"
    "window.OnDownloadUpdated = (p, r, t, s) => calls.push(['updated', p, r, t, s]);"
    "window.OnDownloadComplete = () => calls.push(['complete']); 1";

// Whether the engine holds no download: each one ended and the page was told.
bool DownloadsOver() {
  return korvo::cef::Engine::Get()->profile()->findChildren<QWebEngineDownloadRequest*>().isEmpty();
}

class DownloadReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartShellInProcess());
    Main(kRecorder);
    // The downloads folder is made where it is missing: a home of the test's
    // own keeps it out of the real one.
    qputenv("HOME", home_.path().toUtf8());
  }
  void TearDown() override {
    korvo::cef::SetSaveDialog(nullptr);
    qputenv("HOME", real_home_);
  }

  HWND main_browser() { return g_mainClientHandler->GetBrowserWindow(); }
  QVariant Main(const QString& script) { return Evaluate(main_browser(), script); }

  // Answers the save dialog with a file in the folder, and keeps the path it
  // proposed.
  void AnswerSaveDialogWith(const QString& path) {
    korvo::cef::SetSaveDialog([this, path](QWidget*, const QString& proposed) {
      proposed_path_ = proposed;
      return path;
    });
  }

  void StartDownload(const QUrl& url) {
    Main(QString("{ const a = document.createElement('a'); a.href = '%1'; a.download = '';"
                 "document.body.appendChild(a); a.click(); } 1")
             .arg(url.toString()));
  }

  QString proposed_path_;
  const QByteArray real_home_ = qgetenv("HOME");
  QTemporaryDir home_;
  QTemporaryDir folder_;
  LoopbackHttpServer server_;
  RecordingOpener opener_;
};

}  // namespace

// A slow download: the dialog proposes the suggested name in the downloads
// folder; the page hears before, rising updates, then complete; the folder
// opens.
TEST_F(DownloadReportsTest, ReportsProgressAndOpensTheFolder) {
  HttpReply file(200, "application/octet-stream", QByteArray(3 * 1024 * 1024, 'k'));
  file.headers = {{"Content-Disposition", "attachment; filename=\"data file.bin\""}};
  file.pieces = 30;
  file.piece_interval_ms = 30;
  server_.Serve("/data.bin", file);
  const QString saved = folder_.filePath("saved $(touch x) \u6587\u4ef6.bin");
  AnswerSaveDialogWith(saved);
  StartDownload(server_.Url("/data.bin"));

  ASSERT_TRUE(WaitForScript(main_browser(),
                            "calls.length > 0 && calls[calls.length - 1][0] === 'complete'"))
      << Main("JSON.stringify(calls)").toString().toStdString();
  EXPECT_EQ(proposed_path_, home_.filePath("Downloads/data file.bin"));
  EXPECT_EQ(QFileInfo(saved).size(), 3 * 1024 * 1024);
  EXPECT_EQ(Main("calls[0][0]").toString(), "before");
  // The size the server sent comes with the first update and every later one.
  EXPECT_TRUE(Main("calls[1][0] === 'updated' && calls.filter(c => c[0] === 'updated')"
                   ".every(c => c[3] === 3145728)")
                  .toBool())
      << Main("JSON.stringify(calls)").toString().toStdString();
  EXPECT_TRUE(Main("calls.filter(c => c[0] === 'updated').every((c, i, all) =>"
                   " i === 0 || c[2] >= all[i - 1][2])")
                  .toBool());
  EXPECT_TRUE(Main("calls.some(c => c[0] === 'updated' && c[2] > 0 && c[2] < 3145728 &&"
                   " c[3] === 3145728 && c[1] >= 0 && c[1] < 100)")
                  .toBool())
      << Main("JSON.stringify(calls)").toString().toStdString();
  EXPECT_EQ(Main("calls.filter(c => c[0] === 'complete').length").toInt(), 1);
  EXPECT_TRUE(WaitUntil([&] { return !opener_.Calls().isEmpty(); }));
  EXPECT_EQ(opener_.Calls(), QStringList{folder_.path()});
}

// Without a Content-Length the total and the percent are unknown (-1, never 0)
// until the end.
TEST_F(DownloadReportsTest, UnknownSizeIsPassedOnAsReported) {
  HttpReply file(200, "application/octet-stream", QByteArray(512 * 1024, 'u'));
  file.headers = {{"Content-Disposition", "attachment; filename=stream.bin"}};
  file.pieces = 8;
  file.piece_interval_ms = 50;
  file.content_length = false;
  server_.Serve("/stream", file);
  AnswerSaveDialogWith(folder_.filePath("stream.bin"));
  StartDownload(server_.Url("/stream"));
  ASSERT_TRUE(WaitForScript(main_browser(), "calls.some(c => c[0] === 'complete')"));
  EXPECT_TRUE(Main("calls[1][0] === 'updated' && calls.filter(c => c[0] === 'updated' &&"
                   " c[2] < 524288).every(c => c[1] === -1 && c[3] === -1)")
                  .toBool())
      << Main("JSON.stringify(calls)").toString().toStdString();
}

// A connection dropped halfway and a zero-byte file: reported as the item says,
// the dropped one never completes, and the next download is made all the same.
TEST_F(DownloadReportsTest, DroppedAndEmptyDownloads) {
  HttpReply dropped(200, "application/octet-stream", QByteArray(256 * 1024, 'd'));
  dropped.headers = {{"Content-Disposition", "attachment; filename=dropped.bin"}};
  dropped.drop_after = 100 * 1024;
  server_.Serve("/dropped", dropped);
  HttpReply empty(200, "application/octet-stream", QByteArray());
  empty.headers = {{"Content-Disposition", "attachment; filename=empty.bin"}};
  server_.Serve("/empty", empty);

  AnswerSaveDialogWith(folder_.filePath("dropped.bin"));
  StartDownload(server_.Url("/dropped"));
  ASSERT_TRUE(WaitForScript(main_browser(), "calls.some(c => c[0] === 'updated')"));
  // Ended, told, and nothing of it is held any more.
  ASSERT_TRUE(WaitUntil(DownloadsOver)) << Main("JSON.stringify(calls)").toString().toStdString();
  EXPECT_EQ(Main("calls.filter(c => c[0] === 'complete').length").toInt(), 0);

  Main("calls.length = 0; 1");
  AnswerSaveDialogWith(folder_.filePath("empty.bin"));
  StartDownload(server_.Url("/empty"));
  ASSERT_TRUE(WaitForScript(main_browser(), "calls.some(c => c[0] === 'complete')"))
      << Main("JSON.stringify(calls)").toString().toStdString();
  const QFileInfo empty_file(folder_.filePath("empty.bin"));
  EXPECT_TRUE(empty_file.isFile());
  EXPECT_EQ(empty_file.size(), 0);
}

// Cancelling the save dialog: no completion and no folder.
TEST_F(DownloadReportsTest, CancelledDialogCompletesNothing) {
  server_.Serve("/cancel.bin", HttpReply(200, "application/octet-stream", QByteArray(1024, 'c')));
  AnswerSaveDialogWith(QString());
  StartDownload(server_.Url("/cancel.bin"));
  ASSERT_TRUE(WaitForScript(main_browser(), "calls.length > 0"));
  ASSERT_TRUE(WaitUntil(DownloadsOver));
  EXPECT_EQ(Main("calls.filter(c => c[0] === 'complete').length").toInt(), 0);
  EXPECT_TRUE(opener_.Calls().isEmpty());
}

// A download from the popup is reported to the popup's page, not the main one.
TEST_F(DownloadReportsTest, PopupDownloadIsReportedToThePopup) {
  server_.Serve("/page", HttpReply(200, "text/html", "<html><body>popup</body></html>"));
  HttpReply file(200, "application/octet-stream", QByteArray(4096, 'p'));
  file.headers = {{"Content-Disposition", "attachment; filename=popup.bin"}};
  server_.Serve("/popup.bin", file);
  AnswerSaveDialogWith(folder_.filePath("popup.bin"));
  Main(QString("cef.korvo.PopWindow(500, 400, '%1', 'Downloads'); 1")
           .arg(server_.Url("/page").toString()));
  QWebEngineView* view = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    view = ViewIn(VisibleWindowTitled("Downloads"));
    return view && view->url().path() == "/page" && !view->page()->isLoading();
  }));
  Evaluate(view, kRecorder);
  Evaluate(view, QString("const a = document.createElement('a'); a.href = '%1';"
                         "document.body.appendChild(a); a.click(); 1")
                     .arg(server_.Url("/popup.bin").toString()));
  EXPECT_TRUE(
      WaitUntil([&] { return Evaluate(view, "calls.some(c => c[0] === 'complete')").toBool(); }));
  EXPECT_EQ(Main("calls.length").toInt(), 0);
}
