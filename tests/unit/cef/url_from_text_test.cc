#include <gtest/gtest.h>

#include "qt/app_folder.h"
#include "qt/browser.h"

namespace {

using korvo::cef::AppFolder;
using korvo::cef::UrlFromText;

// The first plain path (the start page's) names the app's folder: paths
// inside it become korvo://app addresses, a folder's index.html the folder's
// own; paths elsewhere become file URLs (blanks and non-ASCII escaped), also
// those that leave the folder by "..". Addresses are read as typed.
TEST(UrlFromTextTest, PathsInTheStartPagesFolderBecomeAppAddresses) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/korvo/webapp/index.html", "korvo://app/"},
      {"/opt/korvo/webapp/popup.html", "korvo://app/popup.html"},
      {"/opt/korvo/webapp/docs/index.html", "korvo://app/docs/"},
      {"/opt/korvo/webapp/a b/\xc3\xa9.html", "korvo://app/a%20b/%C3%A9.html"},
      {"/opt/korvo/webapp/./x/../y.html", "korvo://app/y.html"},
      {"/opt/korvo/webapp/../secret.html", "file:///opt/korvo/webapp/../secret.html"},
      {"/opt/korvo/webapp2/x.html", "file:///opt/korvo/webapp2/x.html"},
      {"/opt/my app/webapp/index.html", "file:///opt/my%20app/webapp/index.html"},
      {"/opt/\xc3\xa9/index.html", "file:///opt/%C3%A9/index.html"},
      {"http://127.0.0.1:8080/a?b=1", "http://127.0.0.1:8080/a?b=1"},
      {"example.com", "http://example.com"},
      {"file:///opt/korvo/webapp/index.html", "file:///opt/korvo/webapp/index.html"},
  };
  AppFolder folder;
  for (const auto& [text, url] : cases) {
    EXPECT_EQ(UrlFromText(CefString(text), folder).toString(QUrl::FullyEncoded).toStdString(), url)
        << text;
  }
  EXPECT_EQ(folder.root(), "/opt/korvo/webapp");
}

}  // namespace
