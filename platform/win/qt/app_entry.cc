// The application object and the program's entry.
#include <QApplication>
#include <cstdio>

#include "win/afxwin.h"
#include "win/process_end.h"
#include "win/qt/cross_process_messages.h"
#include "win/qt/work_area.h"
#include "win/qt/x11_connection.h"

namespace {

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
  if (!korvo::win::ChooseDisplayPlatform()) return 1;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  application->m_argc = argc;
  application->m_argv = argv;
  // Qt keeps a reference to the count: it lives in the application object.
  QApplication qt_application(application->m_argc, application->m_argv);
  korvo::win::HandleTerminationSignals();
  korvo::win::AnnounceWorkAreaChanges();
  korvo::win::ReceiveMessagesFromOtherProcesses();
  return application->InitInstance();
}
