// The windows of a test display as an X client sees them, read over a
// connection of the test's own: checks that run again and again cost a
// round trip each instead of a tool's process.
#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <vector>

namespace korvo::test {

class XWindows {
 public:
  // Connects to the display (":N"); with no server there, every answer is
  // empty.
  explicit XWindows(const QString& display);
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;

  // The windows whose title (_NET_WM_NAME, else WM_NAME) matches the
  // pattern, case aside, shown ones only unless told otherwise; ids in
  // decimal, in the order xdotool's search gives them: each level of the
  // tree in stacking order, bottom first, before the levels under it.
  QStringList Named(const QString& title_pattern, bool shown_only = true) const;
  // The shown windows of the process (_NET_WM_PID), in the same order.
  QStringList ShownOf(qint64 pid) const;
  // Whether the root window has the 32-bit property, as a window manager's
  // _NET_SUPPORTING_WM_CHECK once it manages the screen.
  bool RootHas(const char* property) const;
  // The work area of the first desktop, as the window manager publishes it
  // (_NET_WORKAREA); empty without one.
  QRect WorkArea() const;

  // Of a window by its id (decimal, or hex with 0x): its client area in
  // screen coordinates, empty when it is gone;
  QRect ClientRect(const QString& window) const;
  // the 32-bit values of one of its properties (_NET_FRAME_EXTENTS,
  // WM_STATE), none when it lacks the property.
  std::vector<quint32> Numbers(const QString& window, const char* property) const;
  // Whether the window's program answers the window manager's ping
  // (_NET_WM_PING) within the time. It handles its events in order, so it
  // has then dealt with every one the server sent it before.
  bool AnswersPing(const QString& window, std::chrono::milliseconds timeout) const;

 private:
  struct Value {
    xcb_atom_t type = XCB_ATOM_NONE;
    QByteArray bytes;
  };
  // The windows, shown ones only if asked, for which matches() holds, given
  // the values of the properties (type none where a window lacks one).
  QStringList Search(const std::vector<xcb_atom_t>& properties, bool shown_only,
                     const std::function<bool(const std::vector<Value>&)>& matches) const;
  xcb_atom_t Atom(const char* name) const;
  std::vector<quint32> Numbers(xcb_window_t window, const char* property) const;
  bool Usable() const;

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
};

}  // namespace korvo::test
