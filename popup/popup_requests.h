// PopWindow calls that come faster than popups can be built. Each call
// replaces the one still waiting, and a popup is built only for the last one:
// a single call after a few milliseconds, calls that keep coming once they
// have paused for a moment (or have gone on for longer than a user waits). A
// page that calls PopWindow in a loop gets one popup, its last, instead of a
// browser for every call.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "cef/cef_task.h"
#include "win/afxwin.h"

struct PopupRequest {
  int width;
  int height;
  CString url;
  CString title;
};

// Used on the thread that runs page scripts.
class PopupRequests : public CefTask {
 public:
  using Builder = std::function<void(const PopupRequest&)>;
  explicit PopupRequests(Builder build) : build_(std::move(build)) {}

  // Keeps the request as the one to build, replacing any still waiting.
  void Add(PopupRequest request);

  // CefTask methods:
  void Execute() override;

 private:
  // Runs Execute after the delay.
  void Post(int64_t delay_ms);

  const Builder build_;
  std::optional<PopupRequest> waiting_;
  // When the first request still waiting came in.
  std::chrono::steady_clock::time_point waiting_since_;
  bool posted_ = false;
  // A request came in after the task was posted: more may be on the way.
  bool newer_since_posted_ = false;

  IMPLEMENT_REFCOUNTING(PopupRequests);
};
