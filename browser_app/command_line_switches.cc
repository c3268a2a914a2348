// The engine's fixed command line: the process model, plug-ins, web security
// and the media lists.
#include "browser_app/browser_app.h"

namespace {

struct Switch {
  const char* name;
  const char* value;  // null for a switch without value
};

// In the order they are appended, names exactly as written.
constexpr Switch kSwitches[] = {
    {"process-per-site", nullptr},
    {"enable-npapi", nullptr},
    {"--disable-web-security", nullptr},
    {"--ppapi-flash-path", "plugins/pepflashplayer.dll"},
    {"--ppapi-flash-version", "24.0.0.221"},
    {"--enable-decoder",
     "rv10,rv20,rv30,rv40,cook,h263,h263i,mpeg4,msmpeg4v1,msmpeg4v2,msmpeg4v3,amrnb,amrwb,ac3,"
     "flv"},
    {"--enable-demuxer", "rm,mpegvideo,avi,avisynth,h263,aac,amr,ac3,flv,mpegts,mpegtsraw"},
    {"--enable-parser", "mpegvideo,rv30,rv40,h263,mpeg4video,ac3"},
};

}  // namespace

void BrowserApp::OnBeforeCommandLineProcessing(const CefString& process_type,
                                               CefRefPtr<CefCommandLine> command_line) {
  for (const Switch& entry : kSwitches) {
    if (entry.value)
      command_line->AppendSwitchWithValue(entry.name, entry.value);
    else
      command_line->AppendSwitch(entry.name);
  }
}
