#include "browser_app/browser_app.h"

#include <cstdio>

#include "bridge/bridge_handler.h"
#include "bridge/extension_source.h"
#include "client/main_client_handler.h"
#include "popup/dlg_pop.h"
#include "popup/popup_requests.h"
#include "shell/korvo_dlg.h"
#include "shell/module_directory.h"

BrowserApp* g_browserApp = nullptr;

namespace {

// The lines the application object writes to standard output. Fixed: those
// who read the program's output look for them.
constexpr char kChildProcessLaunchLine[] = "OnBeforeChildProcessLaunch:%s\n";
constexpr char kContextCreatedLine[] = "OnContextCreated:%s\n";

struct Switch {
  const char* name;
  const char* value;  // null for a switch without value
};

// The engine's fixed command line: the process model, plug-ins, web security
// and the media lists. In the order they are appended, names exactly as
// written.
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

BrowserApp::BrowserApp(bool show_about_box) : show_about_box_(show_about_box) {
  g_browserApp = this;
}

BrowserApp::~BrowserApp() {
  if (main_dialog_) {
    main_dialog_->DestroyWindow();
    delete main_dialog_;
    main_dialog_ = nullptr;
  }
  if (popup_dialog_) {
    popup_dialog_->DestroyWindow();
    delete popup_dialog_;
    popup_dialog_ = nullptr;
  }
}

void BrowserApp::OnContextInitialized() {
  CefRefPtr<MainClientHandler> client(new MainClientHandler);

  CefBrowserSettings browser_settings;
  browser_settings.size = sizeof(browser_settings);
  CefWindowInfo window_info;

  RECT work_area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0);

  main_dialog_ = new CKorvoDlg;
  main_dialog_->Create(IDD_KORVO_DIALOG, nullptr);
  // The work area itself: a panel may take the top or left edge of the screen.
  main_dialog_->SetWindowPos(&CWnd::wndNoTopMost, work_area.left, work_area.top,
                             work_area.right - work_area.left, work_area.bottom - work_area.top, 0);

  RECT client_rect{};
  main_dialog_->GetClientRect(&client_rect);
  window_info.parent_window = main_dialog_->GetSafeHwnd();
  window_info.x = 0;
  window_info.y = 0;
  window_info.width = client_rect.right - client_rect.left;
  window_info.height = client_rect.bottom - client_rect.top;
  window_info.style = WS_CHILD | WS_VISIBLE;

  CefBrowserHost::CreateBrowser(window_info, client.get(), StartPageAddress(), browser_settings,
                                nullptr);
  // Shown once the browser's view is in it: a window shown empty is made
  // anew when the view joins, and the window manager would see two.
  main_dialog_->ShowWindow(SW_SHOW);
  // Asked for at start (korvo --about): the box opens over the main window
  // as its system menu would open it.
  if (show_about_box_) PostMessageW(main_dialog_->GetSafeHwnd(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
}

void BrowserApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> command_line) {
  std::printf(kChildProcessLaunchLine, "ffff");
  std::fflush(stdout);
}

void BrowserApp::OnBeforeCommandLineProcessing(const CefString& process_type,
                                               CefRefPtr<CefCommandLine> command_line) {
  for (const Switch& entry : kSwitches) {
    if (entry.value)
      command_line->AppendSwitchWithValue(entry.name, entry.value);
    else
      command_line->AppendSwitch(entry.name);
  }
}

void BrowserApp::OnWebKitInitialized() {
  std::printf(kContextCreatedLine, "ffff");
  std::fflush(stdout);
  const CefString source(kExtensionSource);
  if (!bridge_handler_) bridge_handler_ = new BridgeHandler;
  CefRegisterExtension(kExtensionName, source, bridge_handler_);
}

void BrowserApp::ShowPopup(int width, int height, const CString& url, const CString& title) {
  if (!popup_requests_)
    popup_requests_ =
        new PopupRequests([this](const PopupRequest& request) { OpenPopup(request); });
  popup_requests_->Add({width, height, url, title});
}

void BrowserApp::OpenPopup(const PopupRequest& request) {
  if (!popup_dialog_) popup_dialog_ = new CDlgPop(main_dialog_);
  popup_dialog_->RetireWindow();
  popup_dialog_->Create(IDD_DIALOG_POP, main_dialog_);
  popup_dialog_->SetupPopup(request.width, request.height, request.url, request.title);
  popup_dialog_->ShowWindow(SW_SHOW);
}

void BrowserApp::ClosePopup() {
  if (!popup_dialog_) return;
  CefRefPtr<PopupClientHandler> client = popup_dialog_->m_client;
  if (!client || !client->GetBrowserWindow()) return;
  // The browser closes and its window goes with it: hidden now, destroyed
  // once the browser has gone. The user has nothing left to close, so the
  // page hears of this close only through the caller's notification.
  popup_dialog_->RetireWindow();
}
