// The right-click menu of a browser's view. Qt WebEngine's own menu offers to
// save the page or a link, which opens a file dialog over the whole disk, to
// open links in new windows and to inspect the page: ways out of the one web
// app the shell shows. This menu holds only what a page needs: its history,
// printing and its source; Copy on a selection; editing in a field.
#pragma once

class QWebEngineView;

namespace korvo::cef {

// Shows this menu instead of Qt's at each right click in the view, where the
// user clicked. The menu is a child of the view and is deleted once it
// closes.
void UseContextMenu(QWebEngineView* view);

}  // namespace korvo::cef
