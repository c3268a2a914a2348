// The engine's part in the process's end (TerminateProcess, a termination
// signal, the page's CloseWindow, the display lost): no client or page code
// runs, and what pages stored reaches the disk.
//
// In order: the cookies are handed to the engine's threads at once; then, if
// the pages still answer and the loop turns, scripts go off (the page's own
// CloseWindow unloads the pages instead), the pages and the profile are
// released, and Qt WebEngine's context is torn down in Qt's post routines,
// which writes local storage. A hung page, or a page's dialog the end cannot
// leave, keeps the engine as it is: the end then waits for Chromium's own
// commit of local storage.
#pragma once

#include "win/process_end.h"

namespace korvo::cef {

class Engine;

// Made with the engine, which it joins to the process's end. Main thread only.
class EngineEnd {
 public:
  explicit EngineEnd(Engine* engine);

 private:
  // The end's save: returns whether Qt WebEngine's own end may follow.
  bool Save();
  // Whether the pages' thread runs their scripts: a page with a document
  // answers a script of the runtime's own unless its script is hung.
  bool PagesAnswer();
  // Waits (a bounded time) until every page's first navigation has begun.
  // Until then Chromium is still setting up the page's renderer with this
  // thread, and tearing the page down would wait for that renderer forever.
  void LetFirstNavigationsBegin();
  // Has every page leave its document, as a browser closing it would, and
  // waits (a bounded time) until they have: their unload handlers run, and
  // what they store reaches the engine before the teardown. Left to the
  // teardown, they run too late on a busy machine.
  void UnloadPages();

  Engine* const engine_;  // owns this
  const korvo::win::EndParticipant participant_;
};

}  // namespace korvo::cef
