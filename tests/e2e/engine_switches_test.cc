// The switches the engine runs with, as Chromium itself reports them: the
// ones given to the built shell, then the shell's own in their order.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "support/shell_on_display.h"
#include "support/shell_process.h"
#include "support/x_session.h"

using namespace korvo::test;

TEST(EngineSwitchesTest, ChromiumRunsWithTheGivenSwitchesThenTheShellsOwn) {
  // Chromium tells its command line to automation only.
  const QString given = "--enable-automation";
  ShellOnDisplay started("<html><body>switches</body></html>", {{given}});
  ASSERT_TRUE(started.ready()) << started.Errors();

  QStringList received;
  for (const QJsonValue& argument :
       started.pages.Command("index.html", "Browser.getBrowserCommandLine")["arguments"].toArray())
    received << argument.toString();
  ASSERT_FALSE(received.isEmpty()) << "no command line from DevTools";

  const QStringList expected = {
      started.pages.arguments().first(),
      given,
      "--process-per-site",
      "--enable-npapi",
      "--disable-web-security",
      "--ppapi-flash-path=plugins/pepflashplayer.dll",
      "--ppapi-flash-version=24.0.0.221",
      "--enable-decoder=rv10,rv20,rv30,rv40,cook,h263,h263i,mpeg4,msmpeg4v1,msmpeg4v2,"
      "msmpeg4v3,amrnb,amrwb,ac3,flv",
      "--enable-demuxer=rm,mpegvideo,avi,avisynth,h263,aac,amr,ac3,flv,mpegts,mpegtsraw",
      "--enable-parser=mpegvideo,rv30,rv40,h263,mpeg4video,ac3",
  };
  // In that order among the engine's own switches.
  qsizetype at = 0;
  for (const QString& argument : expected) {
    const qsizetype found = received.indexOf(argument, at);
    EXPECT_GE(found, 0) << argument.toStdString() << " not after the one before in "
                        << received.join(' ').toStdString();
    if (found >= 0) at = found + 1;
  }
}
