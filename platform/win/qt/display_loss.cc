#include "qt/display_loss.h"

#include <QCoreApplication>
#include <QThread>

#include "qt/event_watch.h"
#include "qt/x11_connection.h"
#include "qt/xlib_connection.h"
#include "win/nested_loops.h"
#include "win/process_end.h"

namespace korvo::win {
namespace {

bool OnMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Qt ends the process with exit(1) right after its warning that the display
// connection broke, running static destructors while Chromium's threads
// live. The end takes over at Qt's first warning on the main thread once the
// connection is broken. That warning may be about something that failed on
// the dead connection first (the shared memory for a window's paint): in its
// place, standard error gets the one line that says the display went.
QtMessageHandler g_next_message_handler = nullptr;

void EndOnDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const int display_error = type == QtWarningMsg && OnMainThread() ? DisplayConnectionError() : 0;
  if (!display_error) {
    if (g_next_message_handler) g_next_message_handler(type, context, message);
    return;
  }
  SayDisplayConnectionBroke(display_error);
  EndForLostDisplay();
}

// Qt finds a broken display connection in its X event source and exits on
// the spot, which inside a page's dialog would tear the engine down under the
// dialog's callback. This watch, ahead of Qt's source, sees it first while a
// nested loop runs: the end begins, the dialogs are answered, and the loops
// return.
bool DisplayLostInNestedLoop() {
  return InNestedLoop() && !DisplayLost() && DisplayConnectionLost();
}

// Said here: the loops may return and the end finish before Qt's source
// gets to its warning.
void BeginEndForLostDisplay() {
  SayDisplayConnectionBroke(DisplayConnectionError());
  RequestEnd(EndCause::kDisplayLost);
}

// An Xlib call found the connection broken; Xlib cannot be used again, so
// nothing may go on from that call.
[[noreturn]] void StopOnXlibConnectionBroken() {
  if (OnMainThread()) EndForLostDisplay();
  DoomForLostDisplay();
}

}  // namespace

void WatchForDisplayLoss() {
  g_next_message_handler = qInstallMessageHandler(EndOnDisplayLoss);
  WatchAheadOfEvents(DisplayLostInNestedLoop, BeginEndForLostDisplay);
  x11::OnXlibConnectionBroken(StopOnXlibConnectionBroken);
}

}  // namespace korvo::win
