#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

#include "support/wait_until.h"
#include "win/widget_handles.h"

namespace {

using korvo::test::WaitUntil;

struct Message {
  UINT message;
  WPARAM wparam;
  bool operator==(const Message& other) const {
    return message == other.message && wparam == other.wparam;
  }
};

constexpr UINT kTestMessage = 0x8001;  // WM_APP + 1

// A registered top-level widget whose messages are recorded and then given
// the default handling.
class RecordedWindow {
 public:
  RecordedWindow() : widget_(new QWidget) {
    hwnd_ = korvo::win::RegisterWidget(widget_, [this](UINT message, WPARAM wparam, LPARAM lparam) {
      if (message != WM_SIZE) received_.push_back({message, wparam});
      return DefWindowProcW(hwnd_, message, wparam, lparam);
    });
  }
  ~RecordedWindow() { DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }
  QWidget* widget() const { return widget_; }
  const std::vector<Message>& received() const { return received_; }

 private:
  QWidget* widget_;
  HWND hwnd_;
  std::vector<Message> received_;
};

// A sent message arrives before the call returns; a posted one only from the
// event loop, after it, and posted messages keep their order.
TEST(WindowTest, PostQueuesAndSendDeliversAtOnce) {
  RecordedWindow window;
  EXPECT_TRUE(PostMessageW(window.hwnd(), kTestMessage, 1, 0));
  EXPECT_TRUE(PostMessageW(window.hwnd(), kTestMessage, 2, 0));
  EXPECT_TRUE(window.received().empty());
  SendMessageW(window.hwnd(), kTestMessage, 3, 0);
  EXPECT_EQ(window.received(), (std::vector<Message>{{kTestMessage, 3}}));
  ASSERT_TRUE(WaitUntil([&] { return window.received().size() == 3; }));
  EXPECT_EQ(window.received(),
            (std::vector<Message>{{kTestMessage, 3}, {kTestMessage, 1}, {kTestMessage, 2}}));
}

// A dead handle takes nothing: no delivery of what was queued before, FALSE
// and 0 from every call, and no new window ever gets the handle again.
TEST(WindowTest, DeadHandlesDoNothing) {
  auto window = std::make_unique<RecordedWindow>();
  const HWND hwnd = window->hwnd();
  PostMessageW(hwnd, kTestMessage, 1, 0);
  EXPECT_TRUE(DestroyWindow(hwnd));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(korvo::win::WidgetFromHandle(hwnd), nullptr);
  EXPECT_FALSE(PostMessageW(hwnd, kTestMessage, 2, 0));
  EXPECT_EQ(SendMessageW(hwnd, kTestMessage, 3, 0), 0);
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
  EXPECT_FALSE(MoveWindow(hwnd, 0, 0, 10, 10, TRUE));
  EXPECT_FALSE(DestroyWindow(hwnd));
  RECT rect{};
  EXPECT_FALSE(GetClientRect(hwnd, &rect));
  korvo::test::RunEventsFor(std::chrono::milliseconds(100));
  // Only the WM_DESTROY of the destruction got through.
  EXPECT_EQ(window->received(), (std::vector<Message>{{WM_DESTROY, 0}}));
  RecordedWindow next;
  EXPECT_NE(next.hwnd(), hwnd);
}

// The default handling: WM_CLOSE destroys a plain window, and the system
// commands close, minimise, maximise and restore it.
TEST(WindowTest, DefaultHandlingRunsSystemCommands) {
  RecordedWindow window;
  window.widget()->show();
  SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window.hwnd()));
  SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(window.hwnd()));
  SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(window.hwnd()));
  EXPECT_FALSE(IsIconic(window.hwnd()));
  SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(window.hwnd()));
  const std::vector<Message> expected{{WM_SYSCOMMAND, SC_MINIMIZE},
                                      {WM_SYSCOMMAND, SC_MAXIMIZE},
                                      {WM_SYSCOMMAND, SC_RESTORE},
                                      {WM_SYSCOMMAND, SC_CLOSE},
                                      {WM_CLOSE, 0},
                                      {WM_DESTROY, 0}};
  EXPECT_EQ(window.received(), expected);
}

// A close from the window system (as Alt+F4 or the close box) arrives as
// WM_CLOSE, and Qt does not close the window by itself.
TEST(WindowTest, WindowSystemCloseArrivesAsWmClose) {
  auto* widget = new QWidget;
  std::vector<UINT> received;
  const HWND hwnd = korvo::win::RegisterWidget(widget, [&](UINT message, WPARAM, LPARAM) {
    if (message != WM_SIZE) received.push_back(message);
    return LRESULT(0);  // WM_CLOSE refused
  });
  widget->show();
  EXPECT_FALSE(widget->close());
  EXPECT_TRUE(widget->isVisible());
  EXPECT_EQ(received, std::vector<UINT>{WM_CLOSE});
  DestroyWindow(hwnd);
}

// Geometry of a child window: MoveWindow places it in its parent's client
// area; GetParent names the parent; GetWindowRect is in screen coordinates.
TEST(WindowTest, ChildGeometryAndParent) {
  RecordedWindow parent;
  parent.widget()->setGeometry(100, 80, 500, 400);
  auto* child_widget = new QWidget(parent.widget());
  const HWND child = korvo::win::RegisterWidget(child_widget, nullptr);
  EXPECT_TRUE(MoveWindow(child, 10, 20, 300, 200, TRUE));
  RECT client{};
  ASSERT_TRUE(GetClientRect(child, &client));
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  parent.widget()->show();
  RECT outer{};
  ASSERT_TRUE(GetWindowRect(child, &outer));
  const QPoint origin = parent.widget()->mapToGlobal(QPoint(10, 20));
  EXPECT_EQ(outer.left, origin.x());
  EXPECT_EQ(outer.top, origin.y());
  EXPECT_EQ(GetParent(child), parent.hwnd());
  EXPECT_EQ(GetParent(parent.hwnd()), nullptr);
}

}  // namespace
