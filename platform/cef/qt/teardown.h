// Which teardown the engine can do as the process ends. Chromium writes what
// pages stored when its context is torn down, but that teardown waits for the
// pages' thread and needs the event loop: a page whose script never returns,
// or a page's dialog whose callback cannot be left, would keep it from ever
// finishing.
#pragma once

namespace korvo::cef {

enum class Teardown {
  // Scripts off, pages and profile released, Qt WebEngine's context torn
  // down: everything pages stored is written.
  kFull,
  // The engine is left as it is; the end waits for Chromium's own commit of
  // local storage, a few seconds after the last write.
  kStorageOnly,
};

struct EngineAtEnd {
  // The display is there: the event loop can turn.
  bool event_loop_usable;
  // A page's dialog is under way whose callback the end cannot leave (the
  // display went inside it).
  bool inside_page_dialog;
  // Every page with a document answered a script of the runtime's own in
  // time; only asked when the loop is usable and no dialog is under way.
  bool pages_answer;
};

Teardown ChooseTeardown(const EngineAtEnd& engine);

}  // namespace korvo::cef
