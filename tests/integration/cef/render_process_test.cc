#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "engine_support.h"
#include "support/loopback_http_server.h"
#include "support/wait_until.h"

namespace korvo::test {
namespace {

// Opens a page and waits until it has loaded.
void LoadAPage(ParentWindow& parent, LoopbackHttpServer& server) {
  server.Serve("/page", {200, "text/html", "<p>page</p>"});
  CefRefPtr<RecordingClient> client = new RecordingClient();
  ASSERT_TRUE(OpenBrowser(parent, client, server.Url("/page").toString().toStdString()));
  ASSERT_TRUE(WaitUntil([&] { return !client->load_ends.empty(); }));
}

// The render processes announced match the engine's mode. In single-process
// mode the renderer is this process: no child launch is announced. In
// multi-process mode (kMultiProcessVariable, set by the test below for a run of
// this one in a fresh process) the render process is announced once, with its
// command line.
TEST(RenderProcessTest, ChildLaunchesMatchTheProcessMode) {
  TestApp* app = StartEngine();
  ASSERT_NE(app, nullptr);
  ParentWindow parent;
  LoopbackHttpServer server;
  LoadAPage(parent, server);
  if (qEnvironmentVariableIsSet(kMultiProcessVariable)) {
    ASSERT_TRUE(WaitUntil([&] { return !app->child_process_types.empty(); }));
    EXPECT_EQ(app->child_process_types, std::vector<std::string>({"renderer"}));
  } else {
    // The load's end is reported in the call that announces a render process.
    EXPECT_TRUE(app->child_process_types.empty());
  }
}

// Multi-process mode announces its render process (checked in a fresh
// process, as the mode is fixed at start-up).
TEST(RenderProcessTest, MultiProcessAnnouncesRenderer) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kMultiProcessVariable, "1");
  // An engine started earlier in this process put its switches (among them
  // --single-process) in the environment; the child starts its own.
  environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=RenderProcessTest.ChildLaunchesMatchTheProcessMode"});
  ASSERT_TRUE(child.waitForStarted());
  ASSERT_TRUE(
      WaitUntil([&] { return child.state() == QProcess::NotRunning; }, std::chrono::seconds(60)));
  const QByteArray output = child.readAllStandardOutput();
  EXPECT_EQ(child.exitCode(), 0) << output.right(3000).toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.right(3000).toStdString();
}

}  // namespace
}  // namespace korvo::test
