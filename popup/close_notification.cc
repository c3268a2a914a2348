/*
 * Turns a code and a text into a script call and runs it in the main browser's page, escaping the
 * text so that it stays one string literal.
 */
#include "popup/close_notification.h"

#include "client/main_client_handler.h"

namespace {

// The quotes are part of the result: it's becomes 'it\'s'.
std::wstring QuotedScriptString(const std::wstring& text) {
  std::wstring quoted = L"'";
  for (wchar_t c : text) {
    switch (c) {
      case L'\\':
        quoted += L"\\\\";
        break;
      case L'\'':
        quoted += L"\\'";
        break;
      case L'\n':
        quoted += L"\\n";
        break;
      case L'\r':
        quoted += L"\\r";
        break;
      // Older JavaScript counts U+2028 and U+2029 as line ends, which may not stand raw in a
      // string literal.
      case L'\u2028':
        quoted += L"\\u2028";
        break;
      case L'\u2029':
        quoted += L"\\u2029";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + L"'";
}

}  // namespace

// Code 0 with an empty text gives OnCloseEvent(0,'').
std::wstring CloseNotificationScript(int code, const std::wstring& text) {
  return L"OnCloseEvent(" + std::to_wstring(code) + L"," + QuotedScriptString(text) + L")";
}

void SendCloseNotification(int code, const std::wstring& text) {
  CefRefPtr<CefBrowser> main_browser =
      g_mainClientHandler ? g_mainClientHandler->GetMainBrowser() : nullptr;
  if (!main_browser) return;
  main_browser->GetMainFrame()->ExecuteJavaScript(CloseNotificationScript(code, text), "", 0);
}
