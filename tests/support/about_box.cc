#include "support/about_box.h"

#include "support/wait_until.h"

namespace korvo::test {
namespace {

// The box's title: the About entry's text without its access key.
const char kAboutTitle[] = "^\u5173\u4e8e Korvo$";

}  // namespace

QString AboutBoxes(const XSession& x) { return x.windows().Named(kAboutTitle).join('\n'); }

QString WaitForAboutBox(const XSession& x) {
  QString about;
  WaitUntil([&] { return !(about = AboutBoxes(x)).isEmpty(); });
  return about;
}

bool CloseAboutBoxWithEnter(const XSession& x, const QString& about) {
  x.PressKeyIn(about, "Return");
  return WaitUntil([&] { return AboutBoxes(x).isEmpty(); });
}

}  // namespace korvo::test
