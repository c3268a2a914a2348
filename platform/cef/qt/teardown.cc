#include "qt/teardown.h"

namespace korvo::cef {

Teardown ChooseTeardown(const EngineAtEnd& engine) {
  if (engine.inside_page_dialog) return Teardown::kStorageOnly;
  // Without the loop nothing can be asked of the pages; the teardown then
  // runs without turning it.
  if (engine.event_loop_usable && !engine.pages_answer) return Teardown::kStorageOnly;
  return Teardown::kFull;
}

}  // namespace korvo::cef
