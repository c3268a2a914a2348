#include "support/x_window_facts.h"

#include "support/wait_until.h"

namespace korvo::test {

namespace {

// WM_STATE's first value, as ICCCM numbers the states.
constexpr quint32 kNormalState = 1;
constexpr quint32 kIconicState = 3;

quint32 WindowState(const XSession& x, const QString& window) {
  const std::vector<quint32> state = x.windows().Numbers(window, "WM_STATE");
  // Zero means no WM_STATE yet; it equals neither constant, so the waits go on.
  return state.empty() ? 0 : state[0];
}

}  // namespace

QRect ClientRect(const XSession& x, const QString& window) {
  return x.windows().ClientRect(window);
}

QRect OuterRect(const XSession& x, const QString& window) {
  const QRect client = ClientRect(x, window);
  const std::vector<quint32> extents = x.windows().Numbers(window, "_NET_FRAME_EXTENTS");
  // Extents 1, 1, 30, 1 turn a 400x300 client at (100,130) into 402x331 at (99,100).
  if (extents.size() != 4) return client;
  // left, right, top, bottom
  return client.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
}

bool UserCanResize(const XSession& x, const QString& window) {
  const QString actions = x.Property(window, "_NET_WM_ALLOWED_ACTIONS");
  return actions.contains("_NET_WM_ACTION_RESIZE") || actions.contains("_NET_WM_ACTION_MAXIMIZE");
}

bool Minimize(const XSession& x, const QString& window) {
  // A window just shown may still have its program's own activation on the
  // way, which would bring it straight back once it landed.
  if (!x.windows().AnswersPing(window, std::chrono::seconds(10))) return false;
  x.Run("xdotool", {"windowminimize", "--sync", window});
  // The window manager records the state a moment after the unmapping.
  return WaitUntil([&] { return WindowState(x, window) == kIconicState; });
}

bool ComesForward(const XSession& x, const QString& window) {
  return WaitUntil([&] { return WindowState(x, window) == kNormalState; }) &&
         WaitUntil([&] { return x.Run("xdotool", {"getactivewindow"}) == window; });
}

}  // namespace korvo::test
