// A CEF client for the runtime's tests: records every callback it gets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cef/cef_client.h"

namespace korvo::test {

// One OnBeforePopup call, copied into plain values so that a test can read it after the callback
// has returned.
struct PopupRecord {
  std::string url;
  // Holds the cef_window_open_disposition_t value, so it compares directly with constants such as
  // WOD_NEW_FOREGROUND_TAB.
  int disposition;
  bool user_gesture;
};

struct LoadErrorRecord {
  int code;
  std::string text;
  std::string url;
};

// The state of a download item at one OnDownloadUpdated call; later progress adds another record
// and leaves this one as it was. OnDownloadUpdated fills the members by position, so their order
// matters.
struct DownloadRecord {
  bool in_progress;
  bool complete;
  bool canceled;
  int percent;
  std::int64_t received;
  std::int64_t total;
  std::int64_t speed;
  std::string full_path;
};

// Acts as its own display, download, life span and load handler: the getters return this, so the
// callbacks of all four interfaces land in one object that a test can inspect.
class RecordingClient : public CefClient,
                        public CefDisplayHandler,
                        public CefDownloadHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler {
 public:
  // CefClient methods:
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }

  // CefDisplayHandler methods:
  void OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                       const CefString& url) override;
  void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;
  void OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) override;
  void OnStatusMessage(CefRefPtr<CefBrowser> browser, const CefString& value) override;
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser, const CefString& message,
                        const CefString& source, int line) override;

  // CefDownloadHandler methods:
  void OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override;
  void OnDownloadUpdated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> download_item,
                         CefRefPtr<CefDownloadItemCallback> callback) override;

  // CefLifeSpanHandler methods:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     const CefString& target_url, const CefString& target_frame_name,
                     cef_window_open_disposition_t target_disposition, bool user_gesture,
                     const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler methods:
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                   const CefString& errorText, const CefString& failedUrl) override;

  // What the test wants done.
  bool refuse_close = false;  // DoClose's answer
  // Optional; runs inside OnLoadError once the record is stored. The record passed in is an
  // element of load_errors, so copy it if it is needed after the hook returns.
  std::function<void(CefRefPtr<CefFrame>, const LoadErrorRecord&)> on_load_error;
  // Optional; runs inside OnBeforeDownload. While it is empty, the client lets go of the callback
  // without calling it.
  std::function<void(CefRefPtr<CefBeforeDownloadCallback>)> on_before_download;

  // What happened, in order.
  CefRefPtr<CefBrowser> browser;         // from OnAfterCreated
  std::vector<std::string> life_events;  // "AfterCreated", "DoClose", "BeforeClose"
  // Gets an entry for each OnLoadEnd, whatever the frame, so a sub-frame's status cannot be told
  // from the main document's. Tests wait for the list to grow as the sign that a page has loaded.
  std::vector<int> load_ends;            // HTTP statuses
  int load_starts = 0;
  std::vector<LoadErrorRecord> load_errors;
  std::vector<std::string> addresses;
  std::vector<std::string> titles;
  std::vector<bool> fullscreen_changes;
  std::vector<std::string> status_messages;
  std::vector<std::string> console_messages;  // "message@line"
  std::vector<PopupRecord> popups;
  std::vector<std::string> before_downloads;  // suggested names
  // Updates of different downloads share this list and carry no item id.
  std::vector<DownloadRecord> download_updates;

 private:
  // The count lives in the object, which is deleted when the last CefRefPtr to it goes, so create
  // clients with new and hold them in a CefRefPtr, not on the stack.
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

}  // namespace korvo::test
