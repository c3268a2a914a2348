// The popup's windows in the window layer, offscreen, with a stub browser in
// place of the engine's: what moves a window's life, and what each state
// leaves of the window and of its browser.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

#include "popup/dlg_pop.h"
#include "resources/resources.h"
#include "support/stub_browser.h"
#include "support/wait_until.h"
#include "win/widget_handles.h"

using korvo::test::StubBrowser;
using korvo::test::WaitUntil;

namespace {

// A popup window made as a PopWindow call makes it. The engine is not there,
// so no browser starts until the test announces one.
class PopupWindow {
 public:
  explicit PopupWindow(CDlgPop& popup) {
    popup.RetireWindow();
    popup.Create(IDD_DIALOG_POP, nullptr);
    popup.SetupPopup(400, 300, L"about:blank", L"Popup");
    popup.ShowWindow(SW_SHOW);
    window = popup.m_hWnd;
    client = popup.m_client;
  }

  // The engine announces a browser whose view is inside the window and
  // counts the requests to close it.
  void AnnounceBrowser() {
    auto* view = new QWidget(korvo::win::WidgetFromHandle(window));
    const HWND view_window = korvo::win::RegisterWidget(view, [this](UINT message, WPARAM, LPARAM) {
      if (message == WM_CLOSE) ++close_requests;
      return LRESULT(0);
    });
    browser = new StubBrowser(view_window);
    client->OnAfterCreated(browser);
  }

  void BrowserCloses() { client->OnBeforeClose(browser); }

  HWND window = nullptr;
  CefRefPtr<PopupClientHandler> client;
  CefRefPtr<StubBrowser> browser;
  int close_requests = 0;
};

enum class Step {
  kAnnounceBrowser,
  kRetire,
  kUserClose,
  // The browser closes as its window's WM_CLOSE asks.
  kBrowserAnswersClose,
  // The browser closes unasked (its window is destroyed by another's).
  kBrowserCloses,
};

class PopupWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { AfxSetResources(KorvoResources()); }
};

// Each row's steps on one window, and what is left of it: Open keeps it
// shown in the popup, Retired hidden with its browser asked to close,
// Destroyed nothing.
TEST_F(PopupWindowTest, StepsMoveTheWindowAsTheHeaderSays) {
  using S = Step;
  const struct {
    const char* note;
    std::vector<Step> steps;
    bool exists;
    bool shown;
    bool browser_asked_to_close;
  } cases[] = {
      {"a new window is open", {}, true, true, false},
      {"announced and still open", {S::kAnnounceBrowser}, true, true, false},
      {"Open -> Retired by the next popup or the main page",
       {S::kAnnounceBrowser, S::kRetire},
       true,
       false,
       true},
      {"Open -> Retired by the user's close",
       {S::kAnnounceBrowser, S::kUserClose},
       true,
       false,
       true},
      {"a retired window is not retired again",
       {S::kAnnounceBrowser, S::kRetire, S::kRetire},
       true,
       false,
       true},
      {"Open -> Destroyed when retired before its browser is announced",
       {S::kRetire},
       false,
       false,
       false},
      {"Open -> Destroyed when closed before its browser is announced",
       {S::kUserClose},
       false,
       false,
       false},
      {"Retired -> Destroyed once its browser has closed",
       {S::kAnnounceBrowser, S::kRetire, S::kBrowserAnswersClose},
       false,
       false,
       true},
      {"Open -> Destroyed when its browser closes",
       {S::kAnnounceBrowser, S::kBrowserCloses},
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    CDlgPop popup(nullptr);
    PopupWindow window(popup);
    for (Step step : c.steps) {
      switch (step) {
        case Step::kAnnounceBrowser:
          window.AnnounceBrowser();
          break;
        case Step::kRetire:
          popup.RetireWindow();
          break;
        case Step::kUserClose:
          korvo::win::WidgetFromHandle(window.window)->close();
          break;
        case Step::kBrowserAnswersClose:
          ASSERT_TRUE(WaitUntil([&] { return window.close_requests > 0; }));
          window.BrowserCloses();
          break;
        case Step::kBrowserCloses:
          window.BrowserCloses();
          break;
      }
    }
    // The close request is posted: it has arrived once the loop has turned.
    if (c.browser_asked_to_close) {
      EXPECT_TRUE(WaitUntil([&] { return window.close_requests > 0; }));
    }
    EXPECT_EQ(window.close_requests, c.browser_asked_to_close ? 1 : 0);
    EXPECT_EQ(bool(IsWindow(window.window)), c.exists);
    EXPECT_EQ(bool(IsWindowVisible(window.window)), c.shown);
    // Only an open window is the popup's own.
    EXPECT_EQ(popup.m_hWnd == window.window, c.exists && c.shown);
  }
}

// The next popup gets a window of its own; the popup object takes every
// window along when it goes, open or retired.
TEST_F(PopupWindowTest, EachPopupHasItsWindowAndTheObjectTakesThemAlong) {
  auto popup = std::make_unique<CDlgPop>(nullptr);
  PopupWindow first(*popup);
  first.AnnounceBrowser();
  PopupWindow second(*popup);
  second.AnnounceBrowser();
  EXPECT_NE(first.window, second.window);
  EXPECT_TRUE(IsWindow(first.window));
  EXPECT_FALSE(IsWindowVisible(first.window));
  EXPECT_TRUE(IsWindowVisible(second.window));

  popup.reset();
  EXPECT_FALSE(IsWindow(first.window));
  EXPECT_FALSE(IsWindow(second.window));
}

}  // namespace
