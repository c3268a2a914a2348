// Nested event loops: the ones an engine callback runs inside (a page's
// alert, prompt or file chooser) and the ones of modal dialogs (the About
// box). Whatever such a loop's caller uses must outlive the loop, so work
// that deletes windows waits until every nested loop has returned.
// Implemented in qt/nested_loops.cc.
#pragma once

#include <functional>

namespace korvo::win {

// Marks a nested loop for its span. answer_now must end the loop at once
// (the dialog answered as cancelled): the process end and a window that goes
// under its dialog call it.
class NestedLoopScope {
 public:
  explicit NestedLoopScope(std::function<void()> answer_now);
  ~NestedLoopScope();
  NestedLoopScope(const NestedLoopScope&) = delete;
  NestedLoopScope& operator=(const NestedLoopScope&) = delete;

 private:
  std::function<void()> answer_now_;
};

// Whether a nested loop is under way.
bool InNestedLoop();

// Answers every nested loop under way, innermost first; each returns once the
// loops inside it have.
void AnswerNestedLoops();

// Runs the work in the outer event loop, at its next turn with no nested loop
// on the stack, in the order asked. Deleting a window or a page's view waits
// for this: a nested loop's caller may still be using it.
void AfterNestedLoops(std::function<void()> work);

}  // namespace korvo::win
