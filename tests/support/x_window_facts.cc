#include "support/x_window_facts.h"

#include <QRegularExpression>

#include "support/wait_until.h"

namespace korvo::test {

std::vector<int> NumbersIn(const QString& text) {
  std::vector<int> numbers;
  auto matches = QRegularExpression("-?\\d+").globalMatch(text);
  while (matches.hasNext()) numbers.push_back(matches.next().captured().toInt());
  return numbers;
}

QRect ClientRect(const XSession& x, const QString& window) {
  const QString info = x.Run("xwininfo", {"-id", window});
  const auto value = [&](const QString& label) {
    const QRegularExpressionMatch match = QRegularExpression(label + ":\\s+(-?\\d+)").match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  };
  return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
               value("Height"));
}

QRect OuterRect(const XSession& x, const QString& window) {
  const QRect client = ClientRect(x, window);
  const std::vector<int> extents =
      NumbersIn(x.Property(window, "_NET_FRAME_EXTENTS").section('=', 1));
  if (extents.size() != 4) return client;
  // left, right, top, bottom
  return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

bool UserCanResize(const XSession& x, const QString& window) {
  const QString actions = x.Property(window, "_NET_WM_ALLOWED_ACTIONS");
  return actions.contains("_NET_WM_ACTION_RESIZE") || actions.contains("_NET_WM_ACTION_MAXIMIZE");
}

bool Minimize(const XSession& x, const QString& window) {
  x.Run("xdotool", {"windowminimize", "--sync", window});
  // The window manager records the state a moment after the unmapping.
  return WaitUntil([&] { return x.Property(window, "WM_STATE").contains("Iconic"); });
}

bool ComesForward(const XSession& x, const QString& window) {
  return WaitUntil([&] { return x.Property(window, "WM_STATE").contains("Normal"); }) &&
         WaitUntil([&] { return x.Run("xdotool", {"getactivewindow"}) == window; });
}

}  // namespace korvo::test
