// The application object and the program's entry.
#include <QApplication>
#include <cstdio>

#include "posix/process_start.h"
#include "qt/accessibility.h"
#include "qt/cross_process_messages.h"
#include "qt/window_events.h"
#include "qt/work_area.h"
#include "qt/x11_connection.h"
#include "win/afxwin.h"
#include "win/process_end.h"

namespace {

// Before every library's and every static object's initialiser: a file or
// socket opened there must not take the number of a closed standard
// descriptor.
[[gnu::used, gnu::section(".preinit_array")]] void (*const kPrepareStandardDescriptors)(
    int, char**, char**) = korvo::win::PrepareStandardDescriptors;

// The one application object, made before the entry runs.
CWinApp* g_application = nullptr;

}  // namespace

CWinApp::CWinApp() { g_application = this; }

CWinApp::~CWinApp() {
  if (g_application == this) g_application = nullptr;
}

HICON CWinApp::LoadIcon(UINT id) const { return LoadIconW(m_hInstance, id); }

CWinApp* AfxGetApp() { return g_application; }

int AfxWinMain(int argc, char** argv) {
  CWinApp* application = AfxGetApp();
  if (!application) {
    std::fprintf(stderr, "korvo: no application object\n");
    return 1;
  }
  korvo::win::SetHomeWhenUnset();
  if (!korvo::win::ChooseDisplayPlatform()) return 1;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  application->m_argc = argc;
  application->m_argv = argv;
  // Qt keeps a reference to the count: it lives in the application object.
  QApplication qt_application(application->m_argc, application->m_argv);
  korvo::win::HandleProcessEnd();
  korvo::win::ExposeWindowsToAssistiveTechnology();
  korvo::win::AnnounceWorkAreaChanges();
  korvo::win::ReceiveMessagesFromOtherProcesses();
  korvo::win::DeliverCloseRequestsOfBlockedWindows();
  return application->InitInstance();
}
