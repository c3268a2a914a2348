#include "win/nested_loops.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <vector>

namespace korvo::win {
namespace {

// The answers of the nested loops under way, innermost last.
std::vector<const std::function<void()>*>& Loops() {
  static std::vector<const std::function<void()>*> loops;
  return loops;
}

// Work waiting for the loops to return, in the order asked.
std::vector<std::function<void()>>& Waiting() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

bool g_run_posted = false;

void RunWaitingWork();

void PostRun() {
  if (g_run_posted || Waiting().empty()) return;
  g_run_posted = true;
  QMetaObject::invokeMethod(QCoreApplication::instance(), RunWaitingWork, Qt::QueuedConnection);
}

// A posted call may still be handed out inside a nested loop that began after
// it was posted: the work then waits for that loop's end.
void RunWaitingWork() {
  g_run_posted = false;
  if (!Loops().empty()) return;
  std::vector<std::function<void()>> work;
  work.swap(Waiting());
  for (const std::function<void()>& item : work) item();
  PostRun();
}

}  // namespace

NestedLoopScope::NestedLoopScope(std::function<void()> answer_now)
    : answer_now_(std::move(answer_now)) {
  Loops().push_back(&answer_now_);
}

NestedLoopScope::~NestedLoopScope() {
  auto& loops = Loops();
  loops.erase(std::find(loops.begin(), loops.end(), &answer_now_));
  if (loops.empty()) PostRun();
}

bool InNestedLoop() { return !Loops().empty(); }

void AnswerNestedLoops() {
  const std::vector<const std::function<void()>*> loops = Loops();
  for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) (**loop)();
}

void AfterNestedLoops(std::function<void()> work) {
  Waiting().push_back(std::move(work));
  PostRun();
}

}  // namespace korvo::win
