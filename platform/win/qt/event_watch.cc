#include "qt/event_watch.h"

#include <glib.h>

namespace korvo::win {
namespace {

// A GLib source holding its two functions.
struct WatchSource {
  GSource source;
  bool (*condition)();
  void (*act)();
};

gboolean Prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  return reinterpret_cast<WatchSource*>(source)->condition();
}

gboolean Check(GSource* source) { return reinterpret_cast<WatchSource*>(source)->condition(); }

gboolean Dispatch(GSource* source, GSourceFunc, gpointer) {
  reinterpret_cast<WatchSource*>(source)->act();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs g_watch_functions = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

}  // namespace

void WatchAheadOfEvents(bool (*condition)(), void (*act)()) {
  GSource* source = g_source_new(&g_watch_functions, sizeof(WatchSource));
  auto* watch = reinterpret_cast<WatchSource*>(source);
  watch->condition = condition;
  watch->act = act;
  // GLib dispatches only the most urgent of the sources ready in a turn: Qt's
  // run at the default priority.
  g_source_set_priority(source, G_PRIORITY_HIGH);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace korvo::win
