// The load callbacks of both clients.
#include "client/client_handler.h"
#include "client/diagnostic_line.h"
#include "client/error_page.h"

void ClientHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                              int httpStatusCode) {
  PrintDiagnosticLine("OnBeforePopup END");
}

void ClientHandler::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                ErrorCode errorCode, const CefString& errorText,
                                const CefString& failedUrl) {
  // A load cancelled or replaced by another navigation is not an error to show.
  if (errorCode == ERR_ABORTED) return;
  const std::string page = BuildErrorPage(failedUrl.ToString(), errorText.ToString(), errorCode);
  frame->LoadString(page, failedUrl);
}
