// Why every page opens its origin's local storage once its load has ended.
//
// Chromium makes a page's new window, and may already run the page's script
// in it (w.document.write), before it asks Qt whether to show it; a refused
// window is then dropped under that script. The first local storage area the
// script opens for its origin is then refused by the engine, since the window
// it names has gone, and the renderer shares that dead area with every
// document of the origin: none of their writes reaches the disk for the rest
// of the run. An area the renderer already holds for the origin is shared
// instead, so the page opens its own: a window dropped later finds it open.
//
// Only once the browser has seen the load end: the engine also refuses an
// area asked for by a document whose commit it has not yet seen, and a
// script put into the document itself asks too early on a busy machine (as
// the document was made, 6 starts in 100 lost every write of the run; once
// it was parsed, still 2 in 100, as the engine alone does for a page that
// writes as it is parsed). A page that scripts a refused window before its
// load has ended is not covered; its own first read or write of local
// storage before that is, as it opens the area itself.
#pragma once

class QWebEnginePage;

namespace korvo::cef {

// Opens the local storage area of each document the page's main frame
// loads, as its load ends.
void OpenStorageAfterEachLoad(QWebEnginePage* page);

}  // namespace korvo::cef
