#include "popup/popup_requests.h"

#include <utility>

namespace {

// How long calls must pause before a popup is built. The calls of a script
// that loops over PopWindow arrive well under a millisecond apart (each one a
// message from the page): one that none follows within a millisecond is a
// single call and is built then; calls that keep coming are built once they
// have paused for longer, as a busy page's messages can bunch up.
constexpr int64_t kFirstSettleMs = 1;
constexpr int64_t kSettleMs = 30;
// A page that never pauses still gets its latest popup this soon.
constexpr std::chrono::milliseconds kLongestWait(500);

}  // namespace

void PopupRequests::Add(PopupRequest request) {
  if (!waiting_) waiting_since_ = std::chrono::steady_clock::now();
  waiting_ = std::move(request);
  if (posted_) {
    newer_since_posted_ = true;
    return;
  }
  Post(kFirstSettleMs);
}

void PopupRequests::Execute() {
  posted_ = false;
  if (newer_since_posted_ && std::chrono::steady_clock::now() - waiting_since_ < kLongestWait) {
    Post(kSettleMs);
    return;
  }
  if (!waiting_) return;
  const PopupRequest request = std::move(*waiting_);
  waiting_.reset();
  build_(request);
}

void PopupRequests::Post(int64_t delay_ms) {
  newer_since_posted_ = false;
  posted_ = CefPostDelayedTask(TID_RENDERER, this, delay_ms);
}
