#include "cef/qt/engine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cef/cef_app.h"

namespace {

struct ExecuteCase {
  std::vector<const char*> argv;
  int expected;
};

// Only an invocation carrying --type= is a helper process (non-negative);
// everything else is the browser process (-1).
TEST(ProcessFunctionsTest, ExecuteProcessTellsHelpersFromTheBrowser) {
  const ExecuteCase cases[] = {
      {{"korvo"}, -1},
      {{"korvo", "--remote-debugging-port=9222", "page.html"}, -1},
      {{"korvo", "--type"}, -1},
      {{"korvo", "--type=renderer"}, 0},
      {{"korvo", "--lang=zh-CN", "--type=gpu-process"}, 0},
  };
  for (const ExecuteCase& c : cases) {
    std::vector<char*> argv;
    for (const char* item : c.argv) argv.push_back(const_cast<char*>(item));
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(int(argv.size()), argv.data()), nullptr, nullptr),
              c.expected)
        << c.argv.back();
  }
}

using korvo::cef::ChromiumFlags;
using korvo::cef::ChromiumLocale;

// Locales take Chromium's form: language lower case, region upper case.
TEST(ChromiumFlagsTest, NormalisesLocales) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh-cn", "zh-CN"}, {"ZH_cn", "zh-CN"}, {"en-US", "en-US"}, {"fr", "fr"}, {"", ""}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(ChromiumLocale(given).toStdString(), expected) << given;
}

// Existing flags stay first, then the switches, --single-process and --lang.
TEST(ChromiumFlagsTest, JoinsSwitchesModeAndLanguage) {
  const std::vector<CefString> switches = {"--disable-web-security",
                                           "--enable-parser=mpegvideo,rv30"};
  EXPECT_EQ(ChromiumFlags("--existing", switches, true, "zh-cn").toStdString(),
            "--existing --disable-web-security --enable-parser=mpegvideo,rv30 "
            "--single-process --lang=zh-CN");
  EXPECT_EQ(ChromiumFlags("", {}, false, "").toStdString(), "");
}

// A value with blanks is quoted so that it stays one switch.
TEST(ChromiumFlagsTest, QuotesValuesWithBlanks) {
  EXPECT_EQ(ChromiumFlags("", {"--ppapi-flash-path=/opt/my plugins/a.so"}, false, "").toStdString(),
            "--ppapi-flash-path=\"/opt/my plugins/a.so\"");
}

using korvo::cef::ProfileFolder;
using korvo::cef::UsableProfileFolder;

// Makes a plain file at path: no folder can be made below it, even by root.
void Block(const QString& path) {
  QFile blocker(path);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// A missing folder is made and used; one that cannot be made (below a plain
// file) or no folder at all gives empty, so Qt's own place is used.
TEST(ProfileFolderTest, UsesWritableFoldersOnly) {
  QTemporaryDir root;
  const QString fresh = root.filePath("Webkit/deeper");
  EXPECT_EQ(UsableProfileFolder(fresh), fresh);
  EXPECT_TRUE(QDir(fresh).exists());
  EXPECT_EQ(UsableProfileFolder(root.path()), root.path());

  Block(root.filePath("file"));
  EXPECT_EQ(UsableProfileFolder(root.filePath("file")), QString());
  EXPECT_EQ(UsableProfileFolder(root.filePath("file/profile")), QString());
  EXPECT_EQ(UsableProfileFolder(QString()), QString());
}

// A profile folder beside a program the user cannot write to moves to the
// folder of the same name in the user's data folder; a usable one stays.
TEST(ProfileFolderTest, FallsBackToTheUsersDataFolder) {
  QTemporaryDir root;
  Block(root.filePath("program"));
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());

  EXPECT_EQ(ProfileFolder(root.filePath("program/Webkit")), root.filePath("data/korvo/Webkit"));
  EXPECT_TRUE(QDir(root.filePath("data/korvo/Webkit")).exists());
  EXPECT_EQ(ProfileFolder(root.filePath("own/Webkit")), root.filePath("own/Webkit"));
  EXPECT_EQ(ProfileFolder(QString()), QString());

  qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
