#include <gtest/gtest.h>

#include "cef/cef_app.h"

namespace {

struct ExecuteCase {
  std::vector<const char*> argv;
  int expected;
};

// Only an invocation carrying --type= is a helper process (non-negative);
// everything else is the browser process (-1).
TEST(ExecuteProcessTest, TellsHelpersFromTheBrowser) {
  const ExecuteCase cases[] = {
      {{"korvo"}, -1},
      {{"korvo", "--remote-debugging-port=9222", "page.html"}, -1},
      {{"korvo", "--type"}, -1},
      {{"korvo", "--type=renderer"}, 0},
      {{"korvo", "--lang=zh-CN", "--type=gpu-process"}, 0},
  };
  for (const ExecuteCase& c : cases) {
    std::vector<char*> argv;
    for (const char* item : c.argv) argv.push_back(const_cast<char*>(item));
    EXPECT_EQ(CefExecuteProcess(CefMainArgs(int(argv.size()), argv.data()), nullptr, nullptr),
              c.expected)
        << c.argv.back();
  }
}

}  // namespace
