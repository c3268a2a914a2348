// What a hostile or buggy page passes to PopWindow, in the built shell under
// Xvfb with a window manager: any size, and calls by the hundred.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// The test display (no panels: the work area is the whole screen) and the
// smallest outer size of a captioned window.
const QRect kWorkArea(0, 0, 1280, 800);
const QSize kMinimumCaptionedSize(136, 39);

const char kStartPage[] = R"(<html><body><script>
function OnCloseEvent(code, text) {}
function Pop(width, height, page, title) {
  cef.korvo.PopWindow(width, height, new URL(page, location.href).href, title);
  return 1;
}
</script></body></html>)";

const char kPopupPage[] = "<html><body style='margin:0'><p>popup</p></body></html>";

// The shell's resident memory in MiB, from /proc; -1 once it is gone.
int ResidentMiB(qint64 pid) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpressionMatch match =
      QRegularExpression(R"(VmRSS:\s+(\d+) kB)").match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toInt() / 1024 : -1;
}

class PopupLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start";
    folder_.WriteFile("webapp/popup.html", kPopupPage);
    shell_ = std::make_unique<ShellProcess>(folder_, x_.display(), pages_.arguments());
    ASSERT_TRUE(pages_.WaitFor("index.html", "typeof Pop === 'function'"))
        << shell_->Errors().toStdString();
  }

  // The page still answers a script.
  bool PageAnswers() { return pages_.Evaluate("index.html", "6 * 7").toInt() == 42; }

  XSession x_;
  ShellFolder folder_{KORVO_EXECUTABLE, kStartPage};
  ShellPages pages_{folder_};
  std::unique_ptr<ShellProcess> shell_;
};

}  // namespace

// Whatever size a page passes, the popup opens between the smallest captioned
// window and the work area plus its frame, centred over the main window (kept
// inside the work area), its page filling the client area; the shell stays
// alive, answers, and never grows to the gigabytes a screen-sized surface
// per pixel of request would take.
TEST_F(PopupLimitsTest, AnySizeOpensAUsablePopupWithinTheWorkArea) {
  struct Case {
    int width;
    int height;
    const char* note;
  };
  const Case cases[] = {
      {800, 600, "an ordinary size is kept"},
      {0, 0, "nothing: the minimum"},
      {-1, -1, "negative: the minimum"},
      {INT_MIN, INT_MIN, "the most negative int"},
      {-100000, -100000, "far negative"},
      {32767, 32767, "the largest X window"},
      {100000, 100000, "beyond any X window"},
      {INT_MAX, INT_MAX, "the largest int"},
      {20000, 20000, "larger than the screen"},
      {1, 20000, "narrow and tall"},
      {20000, 1, "wide and flat"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(QString("%1 x %2: %3").arg(c.width).arg(c.height).arg(c.note).toStdString());
    const QString page = QString("popup.html?case=%1").arg(i);
    const QString title = QString("Size %1").arg(i);
    ASSERT_EQ(
        pages_
            .Evaluate(
                "index.html",
                QString("Pop(%1, %2, '%3', '%4')").arg(c.width).arg(c.height).arg(page, title))
            .toInt(),
        1);
    const QString popup = x_.WaitForWindow("^" + title + "$");
    ASSERT_FALSE(popup.isEmpty()) << shell_->Errors().toStdString();
    ASSERT_TRUE(pages_.WaitFor(page, "document.readyState === 'complete'"));

    // The frame openbox drew, once it has framed the window; then the size the
    // window system allows for the request, and its place centred over the
    // main window (the work area here) and kept inside it.
    QRect outer, client;
    ASSERT_TRUE(WaitUntil([&] {
      outer = OuterRect(x_, popup);
      client = ClientRect(x_, popup);
      return outer != client && outer.isValid();
    }));
    const QSize frame = outer.size() - client.size();
    const QSize minimum = kMinimumCaptionedSize.expandedTo(frame + QSize(1, 1));
    const QSize maximum = kWorkArea.size() + frame;
    const QSize expected(std::clamp(c.width, minimum.width(), maximum.width()),
                         std::clamp(c.height, minimum.height(), maximum.height()));
    const QPoint centred((kWorkArea.width() - expected.width()) / 2,
                         (kWorkArea.height() - expected.height()) / 2);
    const QRect expected_outer(QPoint(std::max(0, centred.x()), std::max(0, centred.y())),
                               expected);
    EXPECT_TRUE(WaitUntil([&] { return OuterRect(x_, popup) == expected_outer; }))
        << "outer " << OuterRect(x_, popup).x() << "," << OuterRect(x_, popup).y() << " "
        << OuterRect(x_, popup).width() << "x" << OuterRect(x_, popup).height() << ", expected "
        << expected_outer.x() << "," << expected_outer.y() << " " << expected.width() << "x"
        << expected.height();
    // The page covers the client area; its view is the window's outer size
    // (it reaches past the client area on the right and at the bottom), never
    // the size asked for.
    const QSize client_size = ClientRect(x_, popup).size();
    EXPECT_TRUE(
        pages_.WaitFor(page, QString("innerWidth >= %1 && innerHeight >= %2 && innerWidth <= %3 && "
                                     "innerHeight <= %4")
                                 .arg(client_size.width())
                                 .arg(client_size.height())
                                 .arg(expected.width())
                                 .arg(expected.height())))
        << pages_.Evaluate(page, "innerWidth + 'x' + innerHeight").toString().toStdString();
    ASSERT_TRUE(shell_->IsRunning()) << shell_->Errors().toStdString();
    EXPECT_TRUE(PageAnswers());
    EXPECT_LT(ResidentMiB(shell_->pid()), 1200);
  }
  // Only the last popup is on screen.
  EXPECT_EQ(x_.windows().Named("^Size ").size(), 1);
}

// Two hundred PopWindow calls in one script: the page answers at once, one
// popup opens with the last call's title and address, and Alt+F4 on the main
// window still ends the shell cleanly.
TEST_F(PopupLimitsTest, FloodOfCallsOpensOnlyTheLast) {
  ASSERT_EQ(pages_
                .Evaluate("index.html",
                          "for (let i = 0; i < 200; ++i)"
                          "  Pop(640, 480, 'popup.html?flood=' + i, 'Flood ' + i);"
                          "1")
                .toInt(),
            1);
  EXPECT_TRUE(PageAnswers());
  const QString popup = x_.WaitForWindow("^Flood 199$");
  ASSERT_FALSE(popup.isEmpty()) << shell_->Errors().toStdString();
  EXPECT_TRUE(pages_.WaitFor("popup.html?flood=199", "document.readyState === 'complete'"));
  EXPECT_TRUE(PageAnswers());
  EXPECT_EQ(x_.windows().Named("^Flood "), QStringList{popup});
  // No page of an earlier call is left open.
  EXPECT_EQ(pages_.Evaluate("popup.html?flood=198", "1"), QJsonValue(QJsonValue::Undefined));

  const QString main_window = x_.WaitForWindow("^Merovan$");
  x_.PressKeyIn(main_window, "alt+F4");
  ASSERT_TRUE(shell_->WaitForExit());
  EXPECT_TRUE(shell_->ExitedNormally());
  EXPECT_EQ(shell_->ExitCode(), 0);
}
