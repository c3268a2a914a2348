#include <gtest/gtest.h>

#include "browser_app/browser_app.h"

namespace {

std::vector<std::string> SwitchesAfterHook(const CefString& process_type,
                                           std::vector<const char*> argv) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  // One application object for the run, as in the program: the bridge reaches
  // it through a process-wide pointer that is never cleared.
  static CefRefPtr<BrowserApp> app(new BrowserApp);
  app->OnBeforeCommandLineProcessing(process_type, command_line);
  std::vector<CefString> switches;
  command_line->GetSwitches(switches);
  std::vector<std::string> written;
  for (const CefString& entry : switches) written.push_back(entry.ToString());
  return written;
}

const std::vector<std::string> kFixedSwitches = {
    "--process-per-site",
    "--enable-npapi",
    "--disable-web-security",
    "--ppapi-flash-path=plugins/pepflashplayer.dll",
    "--ppapi-flash-version=24.0.0.221",
    "--enable-decoder=rv10,rv20,rv30,rv40,cook,h263,h263i,mpeg4,msmpeg4v1,msmpeg4v2,msmpeg4v3,"
    "amrnb,amrwb,ac3,flv",
    "--enable-demuxer=rm,mpegvideo,avi,avisynth,h263,aac,amr,ac3,flv,mpegts,mpegtsraw",
    "--enable-parser=mpegvideo,rv30,rv40,h263,mpeg4video,ac3",
};

}  // namespace

// The eight switches follow in order, whatever the process type.
TEST(CommandLineSwitchesTest, AppendsTheFixedSwitchesInOrder) {
  for (const char* process_type : {"", "renderer"})
    EXPECT_EQ(SwitchesAfterHook(process_type, {"korvo"}), kFixedSwitches) << process_type;
}

// Switches given on the process's own command line stay, before the fixed ones.
TEST(CommandLineSwitchesTest, KeepsTheProcessesOwnSwitches) {
  std::vector<std::string> expected = {"--remote-debugging-port=9222"};
  expected.insert(expected.end(), kFixedSwitches.begin(), kFixedSwitches.end());
  EXPECT_EQ(SwitchesAfterHook("", {"korvo", "--remote-debugging-port=9222"}), expected);
}
