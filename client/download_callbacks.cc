// The download callbacks of both clients: the save dialog, and the page that
// started the download told of its progress.
#include "client/client_handler.h"
#include "client/download_scripts.h"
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
  // A browser opened only for the download has nothing else to show.
  if (browser->IsPopup() && !browser->HasDocument()) browser->GetHost()->CloseBrowser(true);
  RunInMainFrame(browser, kDownloadCompleteScript);
  const std::wstring folder = FolderOfDownload(download_item->GetFullPath().ToWString());
  if (!folder.empty())
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
