/*
 * Turns each callback into a stored copy of its arguments, appended in the order the calls arrive,
 * or into a count. Nothing here waits or asserts: tests run events until a list grows, then read
 * it. Browser and frame arguments are dropped, except that OnAfterCreated keeps the browser and
 * OnLoadError hands the frame to its hook.
 */
#include "recording_client.h"

namespace korvo::test {

void RecordingClient::OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      const CefString& url) {
  addresses.push_back(url.ToString());
}

void RecordingClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString& title) {
  titles.push_back(title.ToString());
}

void RecordingClient::OnFullscreenModeChange(CefRefPtr<CefBrowser>, bool fullscreen) {
  fullscreen_changes.push_back(fullscreen);
}

void RecordingClient::OnStatusMessage(CefRefPtr<CefBrowser>, const CefString& value) {
  status_messages.push_back(value.ToString());
}

bool RecordingClient::OnConsoleMessage(CefRefPtr<CefBrowser>, const CefString& message,
                                       const CefString&, int line) {
  console_messages.push_back(message.ToString() + "@" + std::to_string(line));
  return true;
}

void RecordingClient::OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>,
                                       const CefString& suggested_name,
                                       CefRefPtr<CefBeforeDownloadCallback> callback) {
  before_downloads.push_back(suggested_name.ToString());
  // Runs after the name is stored, so the hook can already read it from before_downloads.
  if (on_before_download) on_before_download(callback);
}

void RecordingClient::OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                                        CefRefPtr<CefDownloadItemCallback>) {
  // Reads the item now instead of keeping it, so each entry shows the values at that update. The
  // braces fill DownloadRecord by position: swapping received and total bytes would still compile.
  download_updates.push_back({item->IsInProgress(), item->IsComplete(), item->IsCanceled(),
                              item->GetPercentComplete(), item->GetReceivedBytes(),
                              item->GetTotalBytes(), item->GetCurrentSpeed(),
                              item->GetFullPath().ToString()});
}

bool RecordingClient::OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                    const CefString& target_url, const CefString&,
                                    cef_window_open_disposition_t target_disposition,
                                    bool user_gesture, const CefPopupFeatures&, CefWindowInfo&,
                                    CefRefPtr<CefClient>&, CefBrowserSettings&, bool*) {
  popups.push_back({target_url.ToString(), int(target_disposition), user_gesture});
  return false;  // would let a popup open; the runtime must still open none
}

void RecordingClient::OnAfterCreated(CefRefPtr<CefBrowser> created) {
  // Holds the latest browser created. OnBeforeClose does not reset it, so this reference outlasts
  // the close.
  browser = created;
  life_events.push_back("AfterCreated");
}

bool RecordingClient::DoClose(CefRefPtr<CefBrowser>) {
  life_events.push_back("DoClose");
  // Read afresh at each call, so one client can answer true to a first close and false to the
  // next; both leave a "DoClose" entry.
  return refuse_close;
}

void RecordingClient::OnBeforeClose(CefRefPtr<CefBrowser>) { life_events.push_back("BeforeClose"); }

void RecordingClient::OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) { ++load_starts; }

void RecordingClient::OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int httpStatusCode) {
  load_ends.push_back(httpStatusCode);
}

void RecordingClient::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                  ErrorCode errorCode, const CefString& errorText,
                                  const CefString& failedUrl) {
  load_errors.push_back({int(errorCode), errorText.ToString(), failedUrl.ToString()});
  // Must follow the push_back, as the hook gets the stored element itself. That reference holds
  // only until load_errors grows again, which another load error arriving while the hook runs
  // would cause.
  if (on_load_error) on_load_error(frame, load_errors.back());
}

}  // namespace korvo::test
