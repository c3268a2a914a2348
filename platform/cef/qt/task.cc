#include <QTimer>
#include <algorithm>
#include <chrono>

#include "cef/cef_task.h"
#include "qt/engine.h"
#include "qt/thread_check.h"

bool CefPostDelayedTask(cef_thread_id_t thread_id, CefRefPtr<CefTask> task, int64_t delay_ms) {
  using korvo::cef::Engine;
  Engine* engine = Engine::Get();
  if (!engine || !task || (thread_id != TID_UI && thread_id != TID_RENDERER)) return false;
  // The engine is the timer's context: a task still queued when it is deleted
  // is dropped.
  QTimer::singleShot(std::chrono::milliseconds(std::max<int64_t>(delay_ms, 0)), engine,
                     [engine, task] {
                       REQUIRE_UI_THREAD();
                       if (!engine->ending()) task->Execute();
                     });
  return true;
}
