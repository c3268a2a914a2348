#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "engine_support.h"
#include "qt/engine.h"
#include "support/test_files.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// The shared profile keeps storage under cache_path and its cache in Cache/.
TEST(ProfileTest, StorageLivesUnderCachePath) {
  ASSERT_NE(StartEngine(), nullptr);
  QWebEngineProfile* profile = korvo::cef::Engine::Get()->profile();
  EXPECT_FALSE(profile->isOffTheRecord());
  EXPECT_EQ(profile->storageName(), "korvo");
  EXPECT_EQ(profile->cachePath(), profile->persistentStoragePath() + "/Cache");
  EXPECT_EQ(profile->httpAcceptLanguage(), "zh-CN");
  EXPECT_FALSE(profile->settings()->testAttribute(QWebEngineSettings::ErrorPageEnabled));
}

// Start-up with a profile folder that cannot be made neither hangs nor
// crashes: a fresh test process starts with it, keeps the profile in the
// user's data folder instead and loads a page.
TEST(ProfileTest, StartsWithUnusableFolder) {
  QTemporaryDir folder;
  const QString blocker = WriteFile(folder.path(), "not-a-folder", "x");
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kProfileFolderVariable, blocker + "/profile");
  environment.insert("XDG_DATA_HOME", folder.filePath("data"));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=LoadEventsTest.SuccessfulLoadEndsWithStatus"});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(
      WaitUntil([&] { return child.state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().right(2000).toStdString();
  EXPECT_FALSE(QFileInfo::exists(blocker + "/profile"));
  EXPECT_TRUE(QFileInfo(folder.filePath("data/korvo/profile")).isDir());
}

}  // namespace
}  // namespace korvo::test
