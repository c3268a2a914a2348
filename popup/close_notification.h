// Telling the page in the main browser that the popup was closed, through its
// global function OnCloseEvent(code, text).
#pragma once

#include <string>

// OnCloseEvent(<code>,'<text>') with the text as a single-quoted script string
// that yields exactly the text.
std::wstring CloseNotificationScript(int code, const std::wstring& text);

// Runs the script in the main browser's main frame; nothing without a main
// browser.
void SendCloseNotification(int code, const std::wstring& text);
