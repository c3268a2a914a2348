/*
 * Runs downloads from a loopback server through the engine and checks what the client is told and
 * what ends up on disk. The fixture opens an ordinary page first; a test then installs a save
 * dialog and a before-download callback and navigates to an attachment. The arguments of Continue
 * give the path and say whether the dialog is asked, and the dialog's answer gives the final path
 * or, when empty, cancels. The outcome is read from the records the client gathers in
 * before_downloads and download_updates.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include "engine_support.h"
#include "qt/engine.h"
#include "qt/save_dialog.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Members are destroyed in reverse order of declaration, so the browser reference and the client
// are released before the server, the parent window and the folder the downloads are written to.
class DownloadHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(StartEngine(), nullptr);
    body_ = QByteArray(512 * 1024, 'k');
    // Sent in pieces so that progress shows before the end.
    HttpReply file{200, "application/octet-stream", body_};
    file.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                  QByteArray("attachment; filename=report.bin")));
    // Split evenly, 524288 bytes make eight pieces of 65536, and seven gaps of 100 ms stretch the
    // transfer to about 0.7 seconds.
    file.pieces = 8;
    file.piece_interval_ms = 100;
    server_.Serve("/report.bin", file);
    server_.Serve("/page", {200, "text/html", "<p>downloads</p>"});
    browser_ = OpenBrowser(parent_, client_, server_.Url("/page").toString().toStdString());
    ASSERT_TRUE(browser_);
    // The first page has to be done before a test starts a download, or the new navigation could
    // interrupt this one.
    ASSERT_TRUE(WaitUntil([&] { return !client_->load_ends.empty(); }));
    // Two different paths, so that a test can tell whether the file went where Continue said or
    // where the dialog said.
    proposed_ = folder_.filePath("proposed.bin");
    chosen_ = folder_.filePath("chosen.bin");
  }

  // The dialog is set outside the fixture and would outlive it, while the functions the tests
  // install capture locals and members by reference. Taking it out here also covers a test that
  // stopped at a failed assertion.
  void TearDown() override { korvo::cef::SetSaveDialog(nullptr); }

  // Navigates the open page to the attachment, whose Content-Disposition header turns the
  // navigation into a download. Nothing is waited for here; callers wait on the client's records.
  void StartDownload() {
    browser_->GetMainFrame()->LoadURL(server_.Url("/report.bin").toString().toStdString());
  }

  // Looks through the whole list and not just its end, so a test that starts several downloads
  // must clear the list in between, or an earlier completion would still count.
  bool AnyComplete() const {
    for (const DownloadRecord& update : client_->download_updates)
      if (update.complete) return true;
    return false;
  }

  QByteArray body_;
  QTemporaryDir folder_;
  QString proposed_;
  QString chosen_;
  ParentWindow parent_;
  LoopbackHttpServer server_;
  CefRefPtr<RecordingClient> client_ = new RecordingClient();
  CefRefPtr<CefBrowser> browser_;
};

// With the dialog answered, the download is asked about once, reports rising
// progress with the measured speed, and completes at the chosen path.
TEST_F(DownloadHandlerTest, AnsweredDialogSavesWithRisingProgress) {
  QStringList proposals;
  korvo::cef::SetSaveDialog([&](QWidget*, const QString& proposed) {
    proposals.append(proposed);
    return chosen_;
  });
  client_->on_before_download = [&](CefRefPtr<CefBeforeDownloadCallback> callback) {
    callback->Continue(proposed_.toStdString(), true);
  };
  StartDownload();
  ASSERT_TRUE(WaitUntil([&] { return AnyComplete(); }));
  EXPECT_EQ(client_->before_downloads, std::vector<std::string>({"report.bin"}));
  EXPECT_EQ(proposals, QStringList({proposed_}));

  const auto& updates = client_->download_updates;
  // Starts at 1 because each update is compared with the one before it. Equal counts pass, since
  // an update may report something other than new bytes.
  for (size_t i = 1; i < updates.size(); ++i)
    EXPECT_GE(updates[i].received, updates[i - 1].received) << "update " << i;
  bool partial = false;
  bool measured_speed = false;
  for (const DownloadRecord& update : updates) {
    // Strictly between nothing and everything: of 524288 bytes, an update with 65536 counts, while
    // one with 0 or 524288 does not.
    partial |= update.in_progress && update.received > 0 && update.received < body_.size();
    measured_speed |= update.in_progress && update.speed > 0;
  }
  EXPECT_TRUE(partial);
  EXPECT_TRUE(measured_speed);

  // The list cannot be empty here, because AnyComplete has found an update in it.
  const DownloadRecord& last = updates.back();
  EXPECT_TRUE(last.complete);
  EXPECT_FALSE(last.in_progress);
  EXPECT_EQ(last.received, body_.size());
  EXPECT_EQ(last.total, body_.size());
  EXPECT_EQ(last.percent, 100);
  EXPECT_EQ(last.full_path, chosen_.toStdString());
  QFile saved(chosen_);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), body_);
  // Over and told, the download holds nothing any more.
  EXPECT_TRUE(WaitUntil([] {
    return korvo::cef::Engine::Get()
        ->profile()
        ->findChildren<QWebEngineDownloadRequest*>()
        .isEmpty();
  }));
}

// Without the dialog, the download goes straight to the given path.
TEST_F(DownloadHandlerTest, ContinueWithoutDialogSavesAtPath) {
  korvo::cef::SetSaveDialog([&](QWidget*, const QString&) {
    // ADD_FAILURE records the failure without leaving the function, so a path still has to be
    // returned.
    ADD_FAILURE() << "no dialog was asked for";
    return QString();
  });
  client_->on_before_download = [&](CefRefPtr<CefBeforeDownloadCallback> callback) {
    callback->Continue(proposed_.toStdString(), false);
  };
  StartDownload();
  ASSERT_TRUE(WaitUntil([&] { return AnyComplete(); }));
  EXPECT_EQ(client_->download_updates.back().full_path, proposed_.toStdString());
  EXPECT_EQ(QFileInfo(proposed_).size(), body_.size());
}

// A cancelled dialog, or no Continue at all, cancels the download: it never
// completes and no file is written.
TEST_F(DownloadHandlerTest, CancelledOrUnansweredDownloadNeverCompletes) {
  // With true, Continue asks for a dialog that then returns an empty path; with false, the
  // callback is dropped without Continue being called.
  const bool show_dialog_cases[] = {true, false};
  korvo::cef::SetSaveDialog([](QWidget*, const QString&) { return QString(); });
  for (const bool answer_with_dialog : show_dialog_cases) {
    // Both rounds share one client. Left in place, the first round's records would let the wait
    // for before_downloads pass before the second download had begun.
    client_->download_updates.clear();
    client_->before_downloads.clear();
    client_->on_before_download = [&](CefRefPtr<CefBeforeDownloadCallback> callback) {
      if (answer_with_dialog) callback->Continue(proposed_.toStdString(), true);
    };
    StartDownload();
    ASSERT_TRUE(WaitUntil([&] { return !client_->before_downloads.empty(); }));
    // Over: the engine holds the download no more.
    ASSERT_TRUE(WaitUntil([] {
      return korvo::cef::Engine::Get()
          ->profile()
          ->findChildren<QWebEngineDownloadRequest*>()
          .isEmpty();
    }));
    // Checked only once the request is gone, because before that a completion could still be on
    // its way.
    EXPECT_FALSE(AnyComplete()) << "dialog " << answer_with_dialog;
    ASSERT_FALSE(client_->download_updates.empty()) << "dialog " << answer_with_dialog;
    EXPECT_TRUE(client_->download_updates.back().canceled) << "dialog " << answer_with_dialog;
    EXPECT_FALSE(QFileInfo::exists(proposed_));
    // The whole folder is checked, so a file left under some other name, such as a partial one,
    // fails the test too.
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
  }
}

// A name with folders in it reaches the handler and the dialog as a plain
// name in the profile's downloads folder.
TEST_F(DownloadHandlerTest, ServerNameWithFoldersIsProposedAsAPlainName) {
  HttpReply file{200, "application/octet-stream", "escaping"};
  file.headers.append(qMakePair(QByteArray("Content-Disposition"),
                                QByteArray(R"(attachment; filename="../../escape.bin")")));
  server_.Serve("/escape.bin", file);
  QStringList proposals;
  // The empty answer cancels the download once the proposal is recorded, so the test leaves no
  // file in the user's real downloads folder.
  korvo::cef::SetSaveDialog([&](QWidget*, const QString& proposed) {
    proposals.append(proposed);
    return QString();
  });
  client_->on_before_download = [&](CefRefPtr<CefBeforeDownloadCallback> callback) {
    // With no path given, the proposal is made from the default folder and the suggested name,
    // which is what the last check compares.
    callback->Continue(CefString(), true);
  };
  browser_->GetMainFrame()->LoadURL(server_.Url("/escape.bin").toString().toStdString());
  ASSERT_TRUE(WaitUntil([&] { return !proposals.isEmpty(); }));
  EXPECT_EQ(client_->before_downloads, std::vector<std::string>({"escape.bin"}));
  EXPECT_EQ(proposals,
            QStringList{QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
                            .filePath("escape.bin")});
}

}  // namespace
}  // namespace korvo::test
