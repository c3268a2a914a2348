// Work posted to a thread of the runtime, run later by that thread's loop.
#pragma once

#include <cstdint>

#include "cef/cef_base.h"

// The runtime's threads. Here the browser's UI thread and the renderer's main
// thread are both the process's main thread; the others are not offered.
enum cef_thread_id_t {
  TID_UI,
  TID_DB,
  TID_FILE,
  TID_FILE_USER_BLOCKING,
  TID_PROCESS_LAUNCHER,
  TID_CACHE,
  TID_IO,
  TID_RENDERER,
};

class CefTask : public virtual CefBase {
 public:
  virtual void Execute() = 0;
};

// Queues the task on the thread to run once delay_ms milliseconds have passed,
// and returns at once. Tasks due at the same time run in the order they were
// posted; one still queued when the runtime begins to shut down (or the
// process to end) never runs. False, and nothing queued, without a runtime or
// for a thread this runtime does not offer.
bool CefPostDelayedTask(cef_thread_id_t thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);
