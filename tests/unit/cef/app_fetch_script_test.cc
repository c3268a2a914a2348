#include "qt/app_fetch_script.h"

#include <gtest/gtest.h>

namespace {

using korvo::cef::AppFetchScript;
using korvo::cef::WithAppFetch;

// The app's fetch goes in front of a worker's script on its first line, after
// a leading "use strict" directive, and the script's bytes stay as they were.
TEST(AppFetchScriptTest, GoesInFrontOfWorkerScripts) {
  const QByteArray fetch = AppFetchScript().toUtf8();
  ASSERT_FALSE(fetch.contains('\n'));
  const std::pair<QByteArray, QByteArray> cases[] = {
      {"postMessage(1);\n", fetch + "postMessage(1);\n"},
      {"'use strict';\nx();", "'use strict';" + fetch + ";\nx();"},
      {"\xEF\xBB\xBF \"use strict\"\nx();", "\xEF\xBB\xBF \"use strict\";" + fetch + "\nx();"},
      {"var s = 'use strict';", fetch + "var s = 'use strict';"},
      {"import x from './x.js';", fetch + "import x from './x.js';"},
      {"x('\xff\xfe');", fetch + "x('\xff\xfe');"},
  };
  for (const auto& [script, served] : cases)
    EXPECT_EQ(WithAppFetch(script), served) << script.data();
}

}  // namespace
