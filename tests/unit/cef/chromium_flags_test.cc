#include <gtest/gtest.h>

#include "qt/engine.h"

namespace {

using korvo::cef::ChromiumFlags;
using korvo::cef::ChromiumLocale;

// Locales take Chromium's form: language lower case, region upper case.
TEST(ChromiumFlagsTest, NormalisesLocales) {
  const std::pair<const char*, const char*> cases[] = {
      {"zh-cn", "zh-CN"}, {"ZH_cn", "zh-CN"}, {"en-US", "en-US"}, {"fr", "fr"}, {"", ""}};
  for (const auto& [given, expected] : cases)
    EXPECT_EQ(ChromiumLocale(given).toStdString(), expected) << given;
}

// Existing flags stay first, then the switches, --single-process and --lang.
TEST(ChromiumFlagsTest, JoinsSwitchesModeAndLanguage) {
  const std::vector<CefString> switches = {"--disable-web-security",
                                           "--enable-parser=mpegvideo,rv30"};
  EXPECT_EQ(ChromiumFlags("--existing", switches, true, "zh-cn").toStdString(),
            "--existing --disable-web-security --enable-parser=mpegvideo,rv30 "
            "--single-process --lang=zh-CN");
  EXPECT_EQ(ChromiumFlags("", {}, false, "").toStdString(), "");
}

// A value with blanks is quoted so that it stays one switch.
TEST(ChromiumFlagsTest, QuotesValuesWithBlanks) {
  EXPECT_EQ(ChromiumFlags("", {"--ppapi-flash-path=/opt/my plugins/a.so"}, false, "").toStdString(),
            "--ppapi-flash-path=\"/opt/my plugins/a.so\"");
}

}  // namespace
