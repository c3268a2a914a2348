// The other process of the window-system tests. Its first argument names what
// it does; it reports on standard output, one line a fact.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "display_sync.h"
#include "posix/instance_lock.h"
#include "qt/x11_connection.h"
#include "resources/resources.h"
#include "win/afxwin.h"
#include "win/process_end.h"
#include "win/widget_handles.h"

namespace {

constexpr UINT kMainTemplate = 102;
constexpr UINT kPopupTemplate = 129;

unsigned long NativeWindow(HWND hwnd) {
  return static_cast<unsigned long>(korvo::win::WidgetFromHandle(hwnd)->winId());
}

void Report(const std::string& line) { std::cout << line << std::endl; }

BOOL FindMarker(HWND hwnd, LPARAM found) {
  if (reinterpret_cast<std::uintptr_t>(GetPropW(hwnd, L"Korvo")) != 1999) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

class HelperApp : public CWinApp {
 public:
  int InitInstance() override {
    const std::string command = m_argv[1];
    if (command == "platform") {
      Report(QGuiApplication::platformName().toStdString());
      return 5;
    }
    if (command == "marker") return ShowMarkedWindow(std::stoul(m_argv[2]));
    if (command == "find-marker") return FindMarkedWindow();
    if (command == "popup") return ShowPopup(std::stoi(m_argv[2]), std::stoi(m_argv[3]));
    if (command == "closed-dialog") return CloseDialogBeforeItsFrame();
    if (command == "end-without-display") return EndWithoutDisplay(m_argv[2]);
    if (command == "warn-without-display") return WarnWithoutDisplay();
    return 2;
  }

 private:
  // A marked main window and, in front of it, a second window.
  int ShowMarkedWindow(unsigned long value) {
    CDialog main_window(kMainTemplate);
    main_window.Create(kMainTemplate);
    main_window.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
    // Shown now, as the program shows its main window: the template's
    // WS_VISIBLE would show it only once the loop turns, after the other.
    main_window.ShowWindow(SW_SHOW);
    SetPropW(main_window.m_hWnd, L"Korvo", reinterpret_cast<HANDLE>(std::uintptr_t(value)));
    CDialog other(kPopupTemplate);
    other.Create(kPopupTemplate);
    other.ShowWindow(SW_SHOW);
    Report("windows " + std::to_string(NativeWindow(main_window.m_hWnd)) + " " +
           std::to_string(NativeWindow(other.m_hWnd)));
    return QApplication::exec();
  }

  int FindMarkedWindow() {
    HWND found = nullptr;
    EnumWindows(&FindMarker, reinterpret_cast<LPARAM>(&found));
    if (!found) {
      Report("none");
      return 0;
    }
    ShowWindow(found, SW_SHOWNORMAL);
    SetForegroundWindow(found);
    Report("found");
    return 0;
  }

  // A captioned popup owned by a frameless main window, given an outer size.
  int ShowPopup(int width, int height) {
    CDialog main_window(kMainTemplate);
    main_window.Create(kMainTemplate);
    CDialog popup(kPopupTemplate, &main_window);
    popup.Create(kPopupTemplate, &main_window);
    popup.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, width, height, SWP_NOMOVE | SWP_SHOWWINDOW);
    Report("popup " + std::to_string(NativeWindow(popup.m_hWnd)));
    return QApplication::exec();
  }

  // A captioned dialog over a main window with a view in it, moved and
  // answered at once, before the window manager has framed it: answering
  // closes its native window. Then a geometry event of that window's, one
  // that was on its way, arrives. Reports the native windows the dialog and
  // the view have after that.
  int CloseDialogBeforeItsFrame() {
    CDialog main_window(kMainTemplate);
    main_window.Create(kMainTemplate);
    main_window.ShowWindow(SW_SHOW);
    QWidget* owner = korvo::win::WidgetFromHandle(main_window.m_hWnd);
    auto* view = new QWidget(owner);
    view->setGeometry(owner->rect());
    view->show();
    auto* dialog = new QDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const HWND dialog_hwnd = korvo::win::RegisterWidget(dialog, nullptr);
    dialog->show();
    SetWindowPos(dialog_hwnd, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const QPointer<QWindow> native = dialog->windowHandle();
    dialog->accept();
    if (!native) return 3;
    QResizeEvent resize(QSize(200, 100), QSize(100, 50));
    QCoreApplication::sendEvent(native, &resize);
    Report("closed " + std::to_string(dialog->internalWinId()) + " " +
           std::to_string(view->internalWinId()));
    return 0;
  }

  // A window on the display, and an end work that, as the engine's does,
  // hands a write to another thread (the file at the path, half a second
  // later) and then uses the display. The test takes the display away.
  int EndWithoutDisplay(std::string path) {
    CDialog main_window(kMainTemplate);
    main_window.Create(kMainTemplate);
    main_window.ShowWindow(SW_SHOW);
    static korvo::win::EndParticipant saves_on_other_thread([path] {
      std::thread([path] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::ofstream(path) << "written";
      }).detach();
      SyncWithDisplay();
      return true;
    });
    Report("shown");
    return QApplication::exec();
  }

  // Busy until the display has gone, then warns of something that failed on
  // the dead connection, before Qt's own event source could say it broke.
  int WarnWithoutDisplay() {
    Report("waiting");
    while (!korvo::win::DisplayConnectionLost())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    qWarning("The shared memory for a window's paint could not be made");
    return 0;
  }
};

// Holds the per-user lock until standard input closes or the process is
// killed.
int HoldLock(const char* name) {
  const std::wstring wide(name, name + std::strlen(name));
  CreateMutexW(nullptr, TRUE, wide.c_str());
  Report("lock " + std::to_string(GetLastError()));
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

// Holds this user's lock address of the name as another user (nobody) would
// who took it first, until standard input closes. Run as root.
int SquatLock(const char* name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string lock_address = korvo::win::InstanceLockAddress(name);
  std::memcpy(address.sun_path + 1, lock_address.data(), lock_address.size());
  const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + lock_address.size());
  const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  if (setuid(65534) != 0 ||
      bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
      listen(descriptor, 1) != 0) {
    Report("squat failed");
    return 1;
  }
  Report("squatting");
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::strcmp(argv[1], "hold-lock") == 0 && argc == 3) return HoldLock(argv[2]);
  if (std::strcmp(argv[1], "squat-lock") == 0 && argc == 3) return SquatLock(argv[2]);
  if (std::strcmp(argv[1], "terminate") == 0) {
    // Standard output is a pipe here, so the line waits in the buffer.
    std::printf("last words\n");
    TerminateProcess(GetCurrentProcess(), 7);
  }
  HelperApp application;
  AfxSetResources(KorvoResources());
  return AfxWinMain(argc, argv);
}
