#include "client/client_handler.h"

#include "client/diagnostic_line.h"
#include "client/download_scripts.h"
#include "client/error_page.h"
#include "win/shellapi.h"

namespace {

void RunInMainFrame(CefRefPtr<CefBrowser> browser, const std::string& script) {
  browser->GetMainFrame()->ExecuteJavaScript(script, "", 0);
}

// The suggested name in the user's downloads folder; the user decides in the
// save dialog.
std::wstring ProposedDownloadPath(const CefString& suggested_name) {
  return GetDownloadsFolderPath() + L"/" + suggested_name.ToWString();
}

}  // namespace

void ClientHandler::RemoveFromBrowserList(CefRefPtr<CefBrowser> browser) {
  for (auto entry = browser_list_.begin(); entry != browser_list_.end(); ++entry) {
    if ((*entry)->IsSame(browser)) {
      browser_list_.erase(entry);
      return;
    }
  }
}

// The load callbacks.

void ClientHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                              int httpStatusCode) {
  PrintDiagnosticLine(kBeforePopupEnd);
}

void ClientHandler::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                ErrorCode errorCode, const CefString& errorText,
                                const CefString& failedUrl) {
  // A load cancelled or replaced by another navigation is not an error to show.
  if (errorCode == ERR_ABORTED) return;
  const std::string page = BuildErrorPage(failedUrl.ToString(), errorText.ToString(), errorCode);
  frame->LoadString(page, failedUrl);
}

// The download callbacks: the save dialog, and the page that started the
// download told of its progress.

void ClientHandler::OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefDownloadItem> download_item,
                                     const CefString& suggested_name,
                                     CefRefPtr<CefBeforeDownloadCallback> callback) {
  callback->Continue(ProposedDownloadPath(suggested_name), true);
  RunInMainFrame(browser, kBeforeDownloadScript);
}

void ClientHandler::OnDownloadUpdated(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefDownloadItem> download_item,
                                      CefRefPtr<CefDownloadItemCallback> callback) {
  if (!download_item->IsComplete()) {
    RunInMainFrame(browser, DownloadUpdatedScript(download_item->GetPercentComplete(),
                                                  download_item->GetReceivedBytes(),
                                                  download_item->GetTotalBytes(),
                                                  download_item->GetCurrentSpeed()));
    return;
  }
  // A popup browser opened only for the download has nothing else to show
  // (this runtime opens none: new windows are refused or loaded in place).
  if (browser->IsPopup() && !browser->HasDocument()) browser->GetHost()->CloseBrowser(true);
  RunInMainFrame(browser, kDownloadCompleteScript);
  const std::wstring folder = FolderOfDownload(download_item->GetFullPath().ToWString());
  if (!folder.empty())
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
