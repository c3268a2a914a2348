#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "qt/dialog_units.h"
#include "resources/resource.h"
#include "resources/resources.h"
#include "support/wait_until.h"
#include "win/afxwin.h"
#include "win/nested_loops.h"
#include "win/widget_handles.h"

namespace {

using korvo::test::WaitUntil;

QWidget* WidgetOf(const CWnd& window) { return korvo::win::WidgetFromHandle(window.m_hWnd); }

// The dialogs come from the executable's templates, handed down as the
// program does.
class DialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { AfxSetResources(KorvoResources()); }
};

// A dialog in the style of the system's windows: handlers bound through its
// message map, each recording its call.
class RecordingDialog : public CDialogEx {
 public:
  explicit RecordingDialog(UINT template_id, CWnd* parent = nullptr)
      : CDialogEx(template_id, parent) {}

  std::vector<std::string> calls;  // every handler but OnSize
  std::vector<std::string> sizes;  // OnSize calls: "type cx x cy"
  bool pass_close_on = true;
  int init_count = 0;

 protected:
  BOOL OnInitDialog() override {
    ++init_count;
    return CDialogEx::OnInitDialog();
  }
  void OnCancel() override {
    calls.push_back("OnCancel");
    CDialogEx::OnCancel();
  }
  void OnOK() override {
    calls.push_back("OnOK");
    CDialogEx::OnOK();
  }
  afx_msg void OnClose() {
    calls.push_back("OnClose");
    if (pass_close_on) Default();
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    sizes.push_back(std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    Default();
  }
  afx_msg void OnSysCommand(UINT id, LPARAM) {
    calls.push_back("OnSysCommand " + std::to_string(id));
    Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingDialog, CDialogEx)
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

bool Called(const RecordingDialog& dialog, const std::string& call) {
  return std::find(dialog.calls.begin(), dialog.calls.end(), call) != dialog.calls.end();
}

// Closing a modeless dialog goes through its map's OnClose; the default
// handling turns it into IDCANCEL and OnCancel, which hides the window and
// keeps it.
TEST_F(DialogTest, CloseOfModelessDialogHidesIt) {
  RecordingDialog dialog(IDD_DIALOG_POP);
  ASSERT_TRUE(dialog.Create(IDD_DIALOG_POP));
  EXPECT_EQ(dialog.init_count, 1);
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WidgetOf(dialog)->isVisible());
  WidgetOf(dialog)->close();  // as the close box
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnClose", "OnCancel"}));
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  EXPECT_FALSE(IsWindowVisible(dialog.m_hWnd));
}

// A handler that does not call Default() keeps the window as it is.
TEST_F(DialogTest, HandlerWithoutDefaultKeepsTheWindow) {
  RecordingDialog dialog(IDD_DIALOG_POP);
  dialog.pass_close_on = false;
  dialog.Create(IDD_DIALOG_POP);
  dialog.ShowWindow(SW_SHOW);
  dialog.SendMessage(WM_CLOSE);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnClose"}));
  EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
}

// The system menu's close command reaches OnSysCommand, whose default handling
// sends WM_CLOSE to the map's OnClose.
TEST_F(DialogTest, SystemCloseCommandBecomesWmClose) {
  RecordingDialog dialog(IDD_DIALOG_POP);
  dialog.Create(IDD_DIALOG_POP);
  dialog.ShowWindow(SW_SHOW);
  dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnSysCommand " + std::to_string(SC_CLOSE),
                                                    "OnClose", "OnCancel"}));
}

// The captioned popup template: owned by the main window (transient for it),
// hidden until shown, its client size in the template font's dialog units.
// The main window's template is frameless and visible at once.
TEST_F(DialogTest, TemplateStylesBecomeWindowFlags) {
  RecordingDialog main_window(IDD_KORVO_DIALOG);
  main_window.Create(IDD_KORVO_DIALOG);
  QWidget* main_widget = WidgetOf(main_window);
  EXPECT_TRUE(main_widget->windowFlags().testFlag(Qt::FramelessWindowHint));
  // WS_VISIBLE shows it once the turn of the loop that made it is over, so
  // that what the program puts in it first joins it before it is mapped.
  EXPECT_FALSE(main_widget->isVisible());
  EXPECT_TRUE(WaitUntil([&] { return main_widget->isVisible(); }));

  RecordingDialog popup(IDD_DIALOG_POP, &main_window);
  popup.Create(IDD_DIALOG_POP, &main_window);
  QWidget* popup_widget = WidgetOf(popup);
  EXPECT_FALSE(popup_widget->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(popup_widget->isWindow());
  EXPECT_FALSE(popup_widget->isVisible());
  EXPECT_EQ(popup_widget->windowTitle(), QStringLiteral("Dialog"));
  EXPECT_EQ(GetParent(popup.m_hWnd), main_window.m_hWnd);
  popup.ShowWindow(SW_SHOW);
  EXPECT_EQ(popup_widget->windowHandle()->transientParent(), main_widget->windowHandle());

  QFont font = popup_widget->font();
  const korvo::win::DialogBaseUnits base = korvo::win::BaseUnitsOf(font);
  EXPECT_EQ(font.pointSize(), 8);
  EXPECT_EQ(popup_widget->width(), korvo::win::DialogUnitsToPixelsX(316, base));
  EXPECT_EQ(popup_widget->height(), korvo::win::DialogUnitsToPixelsY(183, base));

  // An owned window goes with its owner.
  const HWND popup_hwnd = popup.m_hWnd;
  main_window.DestroyWindow();
  EXPECT_FALSE(IsWindow(popup_hwnd));
}

// SetWindowPos gives a captioned window its outer size, frame included, shows
// it and has OnSize run with the client size before it returns.
TEST_F(DialogTest, SetWindowPosUsesOuterSizes) {
  RecordingDialog popup(IDD_DIALOG_POP);
  popup.Create(IDD_DIALOG_POP);
  popup.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 800, 600, SWP_NOMOVE | SWP_SHOWWINDOW);
  QWidget* widget = WidgetOf(popup);
  EXPECT_TRUE(widget->isVisible());
  ASSERT_TRUE(WaitUntil([&] { return widget->frameGeometry().size() == QSize(800, 600); }));
  RECT outer{};
  GetWindowRect(popup.m_hWnd, &outer);
  EXPECT_EQ(outer.right - outer.left, 800);
  EXPECT_EQ(outer.bottom - outer.top, 600);
  ASSERT_FALSE(popup.sizes.empty());
  EXPECT_EQ(popup.sizes.back(),
            "0 " + std::to_string(widget->width()) + "x" + std::to_string(widget->height()));
}

// Any size a program asks for is limited as the window system limits a
// top-level window: at least the smallest captioned window, at most the work
// area plus the frame; GetWindowRect gives the outer size it got.
TEST_F(DialogTest, SetWindowPosKeepsSizesWithinTheTrackingLimits) {
  RECT work_area{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work_area, 0));
  const QSize work_size(work_area.right - work_area.left, work_area.bottom - work_area.top);
  const QSize requests[] = {{400, 300},         {0, 0},        {-1, -1},      {INT_MIN, INT_MIN},
                            {INT_MAX, INT_MAX}, {100000, 300}, {300, -100000}};
  for (const QSize request : requests) {
    SCOPED_TRACE(std::to_string(request.width()) + " x " + std::to_string(request.height()));
    RecordingDialog popup(IDD_DIALOG_POP);
    popup.Create(IDD_DIALOG_POP);
    popup.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, request.width(), request.height(),
                       SWP_NOMOVE | SWP_SHOWWINDOW);
    QWidget* widget = WidgetOf(popup);
    const QSize frame = widget->frameGeometry().size() - widget->size();
    const QSize minimum = QSize(136, 39).expandedTo(frame + QSize(1, 1));
    const QSize maximum = work_size + frame;
    const QSize expected(std::clamp(request.width(), minimum.width(), maximum.width()),
                         std::clamp(request.height(), minimum.height(), maximum.height()));
    RECT outer{};
    GetWindowRect(popup.m_hWnd, &outer);
    EXPECT_EQ(QSize(outer.right - outer.left, outer.bottom - outer.top), expected);
    EXPECT_EQ(widget->size(), expected - frame);
  }
}

// ModifyStyle takes the caption away (frameless) and gives it back, once the
// frame is recomputed; an unchanged style answers FALSE.
TEST_F(DialogTest, ModifyStyleSwitchesTheFrame) {
  RecordingDialog popup(IDD_DIALOG_POP);
  popup.Create(IDD_DIALOG_POP);
  popup.ShowWindow(SW_SHOW);
  QWidget* widget = WidgetOf(popup);
  EXPECT_TRUE(popup.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED));
  EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(widget->isVisible());
  EXPECT_FALSE(popup.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED));
  EXPECT_TRUE(popup.ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED));
  EXPECT_FALSE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
}

// The About template: icon, texts with and without '&' mnemonics, the default
// OK button; a click on OK ends the dialog through OnOK.
TEST_F(DialogTest, AboutTemplateControlsAndOkButton) {
  RecordingDialog about(IDD_ABOUTBOX);
  about.Create(IDD_ABOUTBOX);
  QWidget* widget = WidgetOf(about);
  const QList<QLabel*> labels = widget->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 3);
  EXPECT_FALSE(labels[0]->pixmap().isNull());
  EXPECT_EQ(labels[1]->text(), QString::fromWCharArray(L"Korvo\uFF0C1.0 \u7248"));
  EXPECT_EQ(labels[1]->buddy(), nullptr);  // SS_NOPREFIX
  EXPECT_NE(labels[2]->buddy(), nullptr);
  const QList<QPushButton*> buttons = widget->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_TRUE(buttons[0]->isDefault());
  about.ShowWindow(SW_SHOW);
  buttons[0]->click();
  EXPECT_EQ(about.calls, std::vector<std::string>{"OnOK"});
  EXPECT_FALSE(IsWindowVisible(about.m_hWnd));
}

// A modeless window leaves Enter and Escape to what it shows: nothing ends
// or hides it.
TEST_F(DialogTest, ModelessDialogIgnoresEnterAndEscape) {
  RecordingDialog dialog(IDD_ABOUTBOX);
  dialog.Create(IDD_ABOUTBOX);
  dialog.ShowWindow(SW_SHOW);
  QWidget* widget = WidgetOf(dialog);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == widget; }));
  QTest::keyClick(widget, Qt::Key_Escape);
  QTest::keyClick(widget, Qt::Key_Return);
  EXPECT_TRUE(dialog.calls.empty());
  EXPECT_TRUE(widget->isVisible());
}

// A modal dialog answers Enter with its default button and Escape with
// Cancel, and ends with that result.
TEST_F(DialogTest, ModalDialogAnswersEnterAndEscape) {
  const struct {
    Qt::Key key;
    int result;
    const char* call;
  } cases[] = {{Qt::Key_Return, IDOK, "OnOK"}, {Qt::Key_Escape, IDCANCEL, "OnCancel"}};
  for (const auto& test_case : cases) {
    RecordingDialog dialog(IDD_ABOUTBOX);
    QObject lives_with_dialog;
    QTimer::singleShot(0, &lives_with_dialog, [&] {
      QWidget* modal = nullptr;
      WaitUntil([&] {
        modal = QApplication::activeModalWidget();
        return modal && QApplication::activeWindow() == modal;
      });
      if (modal) QTest::keyClick(modal, test_case.key);
      // A key left unanswered fails the test instead of hanging it.
      QTimer::singleShot(5000, &lives_with_dialog, [&dialog] { dialog.EndDialog(-1); });
    });
    EXPECT_EQ(dialog.DoModal(), test_case.result) << test_case.call;
    EXPECT_EQ(dialog.calls, std::vector<std::string>{test_case.call});
  }
}

// A dialog that ends itself from OnInitDialog: DoModal runs its own loop until
// EndDialog, returns the result and destroys the window.
class SelfEndingDialog : public CDialogEx {
 public:
  SelfEndingDialog() : CDialogEx(IDD_ABOUTBOX) {}
  HWND seen = nullptr;
  bool was_modal = false;

 protected:
  BOOL OnInitDialog() override {
    seen = m_hWnd;
    PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  void OnOK() override {
    was_modal = WidgetOf(*this)->isModal();
    EndDialog(IDOK);
  }
};

TEST_F(DialogTest, DoModalRunsUntilEndDialog) {
  SelfEndingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.was_modal);
  EXPECT_FALSE(IsWindow(dialog.seen));
}

// A page's dialog as the engine runs it inside the modal one: a nested loop
// of its own, marked as one, that ends once the work has run in it.
void RunDeeperLoop(const std::function<void()>& work, std::vector<std::string>& events) {
  QEventLoop deeper;
  const korvo::win::NestedLoopScope scope([&deeper] { deeper.quit(); });
  QTimer::singleShot(0, &deeper, [&] {
    work();
    deeper.quit();
  });
  deeper.exec();
  events.push_back("deeper loop returned");
}

// However the modal dialog ends, DoModal returns with its result once the
// loops inside its own have returned, and work that waits for nested loops
// (deleting a window) runs only after that.
TEST_F(DialogTest, DoModalReturnsOnceItsLoopAndThoseInsideAreOver) {
  const struct {
    const char* note;
    std::function<void(CDialog&, std::vector<std::string>&)> end;
    int result;
    bool through_deeper_loop;
  } cases[] = {
      {"EndDialog", [](CDialog& dialog, auto&) { dialog.EndDialog(IDOK); }, IDOK, false},
      {"the process end answers it as cancelled",
       [](CDialog&, auto&) { korvo::win::AnswerNestedLoops(); }, IDCANCEL, false},
      {"its window is destroyed under it",
       [](CDialog& dialog, auto&) { DestroyWindow(dialog.m_hWnd); }, IDCANCEL, false},
      {"EndDialog inside a deeper loop",
       [](CDialog& dialog, std::vector<std::string>& events) {
         RunDeeperLoop([&dialog] { dialog.EndDialog(IDOK); }, events);
       },
       IDOK, true},
      {"the process end inside a deeper loop",
       [](CDialog&, std::vector<std::string>& events) {
         RunDeeperLoop([] { korvo::win::AnswerNestedLoops(); }, events);
       },
       IDCANCEL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    RecordingDialog dialog(IDD_ABOUTBOX);
    std::vector<std::string> events;
    QObject lives_with_dialog;
    QTimer::singleShot(0, &lives_with_dialog, [&] {
      korvo::win::AfterNestedLoops([&events] { events.push_back("waiting work ran"); });
      c.end(dialog, events);
      // A dialog left running fails the test instead of hanging it.
      QTimer::singleShot(5000, &lives_with_dialog, [&dialog] { dialog.EndDialog(-1); });
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    events.push_back("DoModal returned");
    EXPECT_TRUE(WaitUntil([&] { return events.back() == "waiting work ran"; }));
    std::vector<std::string> expected = {"DoModal returned", "waiting work ran"};
    if (c.through_deeper_loop) expected.insert(expected.begin(), "deeper loop returned");
    EXPECT_EQ(events, expected);
  }
}

// The system menu: AppendMenuW adds a separator and an item whose choice sends
// WM_SYSCOMMAND with its id; Alt+Space opens the menu.
TEST_F(DialogTest, SystemMenuItemsAndAltSpace) {
  RecordingDialog dialog(IDD_DIALOG_POP);
  dialog.Create(IDD_DIALOG_POP);
  CMenu* menu = dialog.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
  EXPECT_TRUE(menu->AppendMenu(MF_STRING, 0x0010, L"About &Korvo..."));
  QMenu* qmenu = WidgetOf(dialog)->findChild<QMenu*>();
  ASSERT_NE(qmenu, nullptr);
  ASSERT_FALSE(qmenu->actions().isEmpty());
  QAction* about = qmenu->actions().last();
  EXPECT_EQ(about->text(), QStringLiteral("About &Korvo..."));
  EXPECT_TRUE(qmenu->actions()[qmenu->actions().size() - 2]->isSeparator());
  about->trigger();
  ASSERT_TRUE(WaitUntil([&] { return Called(dialog, "OnSysCommand 16"); }));

  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == WidgetOf(dialog); }));
  QTest::keyClick(WidgetOf(dialog), Qt::Key_Space, Qt::AltModifier);
  EXPECT_TRUE(WaitUntil([&] { return qmenu->isVisible(); }));
  qmenu->close();
}

// FromHandle gives the attached object of a dialog, and one lasting temporary
// object for a window without one.
TEST_F(DialogTest, FromHandleGivesAttachedOrTemporaryObjects) {
  RecordingDialog dialog(IDD_DIALOG_POP);
  dialog.Create(IDD_DIALOG_POP);
  EXPECT_EQ(CWnd::FromHandle(dialog.m_hWnd), &dialog);
  auto* plain = new QWidget;
  const HWND hwnd = korvo::win::RegisterWidget(plain, nullptr);
  CWnd* temporary = CWnd::FromHandle(hwnd);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->GetSafeHwnd(), hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), temporary);
  DestroyWindow(hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
}

// WM_SETICON gives the window the icon; SetWindowText the title.
TEST_F(DialogTest, IconAndTitle) {
  RecordingDialog dialog(IDD_KORVO_DIALOG);
  dialog.Create(IDD_KORVO_DIALOG);
  const HICON icon = LoadIconW(nullptr, IDR_MAINFRAME);
  dialog.SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  EXPECT_FALSE(WidgetOf(dialog)->windowIcon().isNull());
  dialog.SetWindowText(L"Merovan");
  EXPECT_EQ(WidgetOf(dialog)->windowTitle(), QStringLiteral("Merovan"));
  wchar_t title[4];
  EXPECT_EQ(GetWindowTextW(dialog.m_hWnd, title, 4), 3);
  EXPECT_STREQ(title, L"Mer");
}

}  // namespace
