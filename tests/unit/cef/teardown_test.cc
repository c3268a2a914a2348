#include "qt/teardown.h"

#include <gtest/gtest.h>

namespace {

using korvo::cef::ChooseTeardown;
using korvo::cef::EngineAtEnd;
using korvo::cef::Teardown;

// Every combination of what the end finds, and the teardown it can do.
TEST(TeardownTest, ChoosesWhatCanFinish) {
  const struct {
    bool event_loop_usable;
    bool inside_page_dialog;
    bool pages_answer;
    Teardown expected;
  } cases[] = {
      // The everyday end: the pages answer, the loop turns.
      {true, false, true, Teardown::kFull},
      // A script that never returns holds the pages' thread.
      {true, false, false, Teardown::kStorageOnly},
      // The display went inside a page's dialog.
      {false, true, false, Teardown::kStorageOnly},
      {false, true, true, Teardown::kStorageOnly},
      {true, true, true, Teardown::kStorageOnly},
      {true, true, false, Teardown::kStorageOnly},
      // The display went outside any dialog: the pages cannot be asked, and
      // the teardown runs without the loop.
      {false, false, false, Teardown::kFull},
      {false, false, true, Teardown::kFull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseTeardown({c.event_loop_usable, c.inside_page_dialog, c.pages_answer}),
              c.expected)
        << "loop " << c.event_loop_usable << " dialog " << c.inside_page_dialog << " answer "
        << c.pages_answer;
  }
}

}  // namespace
