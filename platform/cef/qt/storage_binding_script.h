// Why every document opens its origin's local storage as it is made.
//
// Chromium makes a page's new window, and may already run the page's script
// in it (w.document.write), before it asks Qt whether to show it; a refused
// window is then dropped under that script. The first local storage area the
// script opens for its origin is then refused by the engine, since the window
// it names has gone, and the renderer shares that dead area with every
// document of the origin: none of their writes reaches the disk for the rest
// of the run. An area the renderer already holds for the origin is shared
// instead, so every document opens its own as it is made, before the page's
// scripts run: a window dropped later finds it open.
#pragma once

class QWebEngineProfile;

namespace korvo::cef {

// Puts the script into every frame of the profile's pages, before the
// page's own scripts run.
void InstallStorageBindingScript(QWebEngineProfile* profile);

}  // namespace korvo::cef
