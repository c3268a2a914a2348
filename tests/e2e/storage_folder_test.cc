// Where the built shell keeps its files, run under Xvfb with a window
// manager: beside itself in a folder whose name is not UTF-8, and never at
// the file-system root when HOME is unset.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <set>

#include "support/devtools_client.h"
#include "support/reserved_port.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"

using namespace korvo::test;
namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class StorageFolderTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start"; }
  XSession x_;
};

}  // namespace

// Copied into "app\xff\xfe name/" with its web app beside it, the shell loads
// its start page from there and makes Webkit/ there, not in a sibling whose
// name lost the bytes. Qt names files in UTF-8 only, so the test reaches the
// folder through the standard library and starts the shell through a link.
TEST_F(StorageFolderTest, KeepsItsFilesBesideItselfInAFolderNamedInBytes) {
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  const fs::path root = folder.path().toStdString();
  const std::string install_name = "app\xff\xfe name";
  const fs::path install = root / install_name;
  fs::create_directory(install);
  fs::copy(root / "korvo", install / "korvo");
  fs::copy(root / "webapp", install / "webapp", fs::copy_options::recursive);
  fs::create_directory_symlink(install_name, root / "link");
  // QTemporaryDir cannot remove what Qt cannot name.
  const std::unique_ptr<const fs::path, void (*)(const fs::path*)> remove_install(
      &install, [](const fs::path* path) { fs::remove_all(*path); });
  const auto before = Entries(root);

  const quint16 port = ReservePort();
  ShellStart start;
  start.arguments = {"--remote-debugging-port=" + QString::number(port)};
  start.program = folder.path() + "/link/korvo";
  ShellProcess shell(folder, x_.display(), start);
  // The app's folder is served whatever bytes its path holds.
  EXPECT_TRUE(WaitUntil([&] {
    return EvaluateInPage(port, ShellPages::AppPageUrl("index.html"),
                          "document.querySelector('h1').textContent")
               .toString() == "Korvo test page";
  })) << shell.Errors().toStdString();
  EXPECT_TRUE(fs::is_directory(install / "Webkit"));
  EXPECT_EQ(Entries(root), before);
  // Nothing goes to the user's data folder, the fallback for a folder the
  // shell cannot write: not even the engine's preferences.
  EXPECT_FALSE(fs::exists(root / "home" / ".local" / "share" / "korvo"));
  EXPECT_TRUE(shell.IsRunning());
}

// As root with HOME unset, the shell takes the user's home from the password
// database: nothing appears at the file-system root.
TEST_F(StorageFolderTest, WritesNothingAtTheRootWithoutHome) {
  const auto before = Entries("/");
  ShellFolder folder(KORVO_EXECUTABLE, kPlainPage);
  ShellStart start;
  start.environment.append(qMakePair(QString("HOME"), QString()));
  {
    ShellProcess shell(folder, x_.display(), start);
    const QString window = shell.LoadedMainWindow(x_);
    ASSERT_FALSE(window.isEmpty()) << shell.Errors().toStdString();
    x_.PressKeyIn(window, "alt+F4");
    ASSERT_TRUE(shell.WaitForExit());
  }
  const auto after = Entries("/");
  for (const std::string& name : after) {
    if (before.count(name)) continue;
    ADD_FAILURE() << "made at the root: " << name;
    fs::remove_all(fs::path("/") / name);
  }
}
