/*
 * Runs UrlFromText over a table of typed texts and compares each fully encoded URL with the
 * expected string.
 */
#include <gtest/gtest.h>

#include "qt/browser.h"

namespace {

using korvo::cef::UrlFromText;

// Absolute paths become file URLs (blanks and non-ASCII escaped); addresses
// are read as typed.
TEST(UrlFromTextTest, PathsBecomeFileUrls) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/korvo/webapp/index.html", "file:///opt/korvo/webapp/index.html"},
      {"/opt/my app/webapp/index.html", "file:///opt/my%20app/webapp/index.html"},
      {"/opt/\xc3\xa9/index.html", "file:///opt/%C3%A9/index.html"},
      {"http://127.0.0.1:8080/a?b=1", "http://127.0.0.1:8080/a?b=1"},
      {"example.com", "http://example.com"},
      {"file:///tmp/x.html", "file:///tmp/x.html"},
  };
  // Full encoding keeps %20 and %C3%A9 in the output; Qt's default form would show a blank and the
  // letter itself.
  for (const auto& [text, url] : cases)
    EXPECT_EQ(UrlFromText(CefString(text)).toString(QUrl::FullyEncoded).toStdString(), url) << text;
}

}  // namespace
