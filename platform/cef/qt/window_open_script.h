// What window.open gives a page. CEF returns null to the page when
// OnBeforePopup cancels the popup, and pages test for that; Chromium in Qt
// WebEngine has already made the window, and handed it to the page, when it
// asks whether to show it. This runtime opens no popup browsers, so a script
// in every frame makes window.open return null and ask for the window without
// an opener: the request still reaches OnBeforePopup with its disposition and
// user gesture, and no script of the page can run in the window.
#pragma once

class QWebEngineProfile;

namespace korvo::cef {

// Puts the script into every frame of the profile's pages, before the
// page's own scripts run.
void InstallWindowOpenScript(QWebEngineProfile* profile);

}  // namespace korvo::cef
