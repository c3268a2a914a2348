// Why every document opens its origin's local storage once it is parsed.
//
// Chromium makes a page's new window, and may already run the page's script
// in it (w.document.write), before it asks Qt whether to show it; a refused
// window is then dropped under that script. The first local storage area the
// script opens for its origin is then refused by the engine, since the window
// it names has gone, and the renderer shares that dead area with every
// document of the origin: none of their writes reaches the disk for the rest
// of the run. An area the renderer already holds for the origin is shared
// instead, so every document opens its own: a window dropped later finds it
// open.
//
// Not as the document is made: the engine also refuses an area asked for by
// a document it has not yet seen committed, and a document only just made is
// often one (6 starts in 100 on a loaded machine lost every write of the
// run, against 1 to 2 with the area opened once the document is parsed).
#pragma once

class QWebEngineProfile;

namespace korvo::cef {

// Puts the script into every frame of the profile's pages, run as each
// document has been parsed.
void InstallStorageBindingScript(QWebEngineProfile* profile);

}  // namespace korvo::cef
