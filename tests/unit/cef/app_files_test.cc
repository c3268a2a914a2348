#include "qt/app_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <filesystem>

#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using korvo::cef::AppFile;
using korvo::cef::FindAppFile;

// A web app folder with neighbours it must never reveal: a secret beside it,
// links leading out, a named pipe.
class AppFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    root_ = scratch_.path().toStdString() + "/webapp";
    using korvo::test::WriteFile;
    WriteFile(scratch_.path(), "secret.txt", kSecret);
    WriteFile(scratch_.path(), "outside/secret.txt", kSecret);
    WriteFile(scratch_.path(), "webapp/index.html", "index");
    WriteFile(scratch_.path(), "webapp/assets/app.js", "app");
    WriteFile(scratch_.path(), "webapp/docs/index.html", "docs");
    WriteFile(scratch_.path(), "webapp/a b/\xc3\xa9.txt", "accent");
    fs::create_symlink(scratch_.path().toStdString() + "/secret.txt", root_ + "/link-out.txt");
    fs::create_symlink("../outside", root_ + "/link-dir");
    fs::create_symlink("assets/app.js", root_ + "/link-in.js");
    ASSERT_EQ(mkfifo((root_ + "/pipe.txt").c_str(), 0600), 0);
  }

  // What the address's path gives: the file's content, or "missing" or
  // "refused".
  std::string Serve(const char* encoded_path, bool route_fallback = false) {
    const AppFile file = FindAppFile(root_, QString::fromLatin1(encoded_path), route_fallback);
    if (file.kind == AppFile::Kind::kRefused) return "refused";
    if (file.kind == AppFile::Kind::kMissing) return "missing";
    char content[64] = {};
    const ssize_t size = read(file.descriptor, content, sizeof content - 1);
    close(file.descriptor);
    return std::string(content, size > 0 ? std::size_t(size) : 0);
  }

  static constexpr char kSecret[] = "secret";
  QTemporaryDir scratch_;
  std::string root_;
};

// Addresses that try to leave the folder give nothing from outside it:
// dot segments plain or percent-encoded, encoded separators, backslashes,
// NUL bytes, links that lead out. Chromium resolves most of them before the
// address reaches the runtime; these are the runtime's own guard.
TEST_F(AppFilesTest, NothingOutsideTheFolderIsServed) {
  const std::pair<const char*, const char*> cases[] = {
      {"/../secret.txt", "refused"},
      {"/assets/../../secret.txt", "refused"},
      {"/%2e%2e/secret.txt", "refused"},
      {"/%2E%2E/secret.txt", "refused"},
      {"/.%2e/secret.txt", "refused"},
      {"/./index.html", "refused"},
      {"/..%2fsecret.txt", "refused"},
      {"/assets%2f..%2f..%2fsecret.txt", "refused"},
      {"/%2fsecret.txt", "refused"},
      {"/..%5csecret.txt", "refused"},
      {"/..\\secret.txt", "refused"},
      {"/index.html%00.png", "refused"},
      {"/%00", "refused"},
      {"//secret.txt", "missing"},
      {"/link-out.txt", "missing"},
      {"/link-dir/secret.txt", "missing"},
      {"/pipe.txt", "missing"},
  };
  for (const auto& [path, served] : cases) {
    EXPECT_EQ(Serve(path), served) << path;
    EXPECT_EQ(Serve(path, true), served) << path << " as a document";
  }
}

// The app's own files are served by their addresses, a folder by its
// index.html; only a document request for a path without a file extension
// (a history router's route) falls back to the app's index.html.
TEST_F(AppFilesTest, FilesFoldersAndRoutes) {
  struct Case {
    const char* path;
    bool route_fallback;
    const char* served;
  } const cases[] = {
      {"", false, "index"},
      {"/", false, "index"},
      {"/assets/app.js", false, "app"},
      {"/assets//app.js", false, "app"},
      {"/a%20b/%C3%A9.txt", false, "accent"},
      {"/link-in.js", false, "app"},
      {"/docs/", false, "docs"},
      {"/settings/display", true, "index"},
      {"/docs", true, "index"},
      {"/settings/display", false, "missing"},
      {"/assets/missing.js", true, "missing"},
      {"/user/jane.doe", true, "missing"},
  };
  for (const Case& item : cases)
    EXPECT_EQ(Serve(item.path, item.route_fallback), item.served) << item.path;
}

// The relative path names what was asked for, for the report of a missing
// file; a served route names the index it got.
TEST_F(AppFilesTest, RelativePathNamesTheFile) {
  EXPECT_EQ(FindAppFile(root_, "/assets/x%20y.js", true).relative, "assets/x y.js");
  const AppFile route = FindAppFile(root_, "/settings", true);
  EXPECT_EQ(route.relative, "index.html");
  close(route.descriptor);
}

}  // namespace
