// Printing as the user meets it in the built shell under Xvfb with openbox: a
// page's window.print() or the right-click menu's Print opens Qt's print
// dialog over the asking window while the pages go on; Enter prints to a PDF
// file in the downloads folder holding the page's text as the page prepared
// it for print, and Escape writes nothing. No CUPS server answers, so the
// file is the dialog's one choice.
#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "support/run_tool.h"
#include "support/shell_process.h"
#include "support/wait_until.h"
#include "support/x_session.h"
#include "support/x_window_facts.h"

using namespace korvo::test;

namespace {

// A page that adds a line for print and takes it away after, and counts the
// ticks of a timer.
QString PrintablePage(const QString& head, const QString& heading) {
  return QString(R"(<html><head>%1</head><body><h1>%2</h1><script>
window.events = [];
window.ticks = 0;
setInterval(() => ++ticks, 100);
addEventListener('beforeprint', () => {
  events.push('beforeprint');
  document.body.insertAdjacentHTML('beforeend', '<p id=note>Prepared for print</p>');
});
addEventListener('afterprint', () => {
  events.push('afterprint');
  document.getElementById('note').remove();
});
</script></body></html>)")
      .arg(head, heading);
}

const char kPopupTitle[] = "Korvo popup";

enum class Asking { kScript, kMenu };

struct PrintCase {
  const char* name;
  const char* page;  // under webapp/
  Asking asking;
  const char* heading;
  const char* file_name;  // in the downloads folder
};

void PrintTo(const PrintCase& print_case, std::ostream* out) { *out << print_case.name; }

const PrintCase kPrintCases[] = {
    {"MainPageScript", "index.html", Asking::kScript, "Main page text", "Quarterly report.pdf"},
    {"MainPageMenu", "index.html", Asking::kMenu, "Main page text", "Quarterly report.pdf"},
    // The popup page has no title: the file is named "page".
    {"PopupScript", "popup.html", Asking::kScript, "Popup page text", "page.pdf"},
};

class PrintingTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.IsRunning()) << "Xvfb with openbox did not start";
    folder_.WriteFile("webapp/popup.html", PrintablePage("", "Popup page text").toUtf8());
    ShellStart start;
    start.arguments = pages_.arguments();
    // Whatever printers the machine has, the test's shell sees none.
    start.environment = {{"CUPS_SERVER", folder_.path() + "/no-cups-here"}};
    shell_.emplace(folder_, x_.display(), start);
    main_window_ = shell_->LoadedMainWindow(x_);
    ASSERT_FALSE(main_window_.isEmpty()) << shell_->Errors().toStdString();
  }

  // The popup's window, once its page has loaded.
  QString OpenPopup() {
    pages_.Evaluate(
        "index.html",
        QString("cef.korvo.PopWindow(640, 480, new URL('popup.html', location.href).href, "
                "'%1'); true")
            .arg(kPopupTitle));
    if (!pages_.WaitFor("popup.html", "document.readyState === 'complete'")) return QString();
    return x_.WaitForWindow(QString("^%1$").arg(kPopupTitle));
  }

  // Right-clicks an empty place of the window and chooses the menu's first
  // reachable entry, which on a page without history is Print.
  void ChoosePrintInMenu(const QString& window) {
    x_.Run("xdotool", {"windowactivate", "--sync", window});
    x_.Run("xdotool", {"mousemove", "--window", window, "300", "300", "click", "3"});
    ASSERT_TRUE(WaitUntil([&] { return !shell_->OtherWindows(x_, {main_window_}).isEmpty(); }))
        << "no menu";
    // The open menu holds the keyboard.
    x_.Run("xdotool", {"key", "Down", "Return"});
  }

  // The shell's window owned by the given one (a dialog over it), once there
  // is one; empty after the time limit.
  QString WaitForOwnedWindow(const QString& owner) {
    const QString owner_id = QString::number(owner.toULongLong(), 16);
    QString owned;
    WaitUntil([&] {
      for (const QString& window : shell_->OtherWindows(x_, {main_window_, owner}))
        if (x_.Property(window, "WM_TRANSIENT_FOR").contains(owner_id)) owned = window;
      return !owned.isEmpty();
    });
    return owned;
  }

  QStringList Downloads() const {
    return QDir(folder_.home() + "/Downloads")
        .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QString Events(const QString& page) const {
    return pages_.Evaluate(page, "events.join()").toString();
  }

  XSession x_;
  ShellFolder folder_{KORVO_EXECUTABLE,
                      PrintablePage("<title>Quarterly report</title>", "Main page text")};
  ShellPages pages_{folder_};
  std::optional<ShellProcess> shell_;
  QString main_window_;
};

class PrintToFileTest : public PrintingTest, public testing::WithParamInterface<PrintCase> {};

}  // namespace

// The dialog opens owned by and over the asking window, the pages' timers go
// on while it is open, and Enter writes the PDF: the page's text with the
// line the page added for print, found by pdftotext. The page hears
// beforeprint and afterprint as it asks and again around the printing, and
// its line is gone again.
TEST_P(PrintToFileTest, EnterPrintsThePageToAPdfFile) {
  const PrintCase& print_case = GetParam();
  const QString page = print_case.page;
  const QString window = page == "popup.html" ? OpenPopup() : main_window_;
  ASSERT_FALSE(window.isEmpty());

  if (print_case.asking == Asking::kMenu)
    ChoosePrintInMenu(window);
  else
    pages_.Evaluate(page, "window.print(); true");
  const QString dialog = WaitForOwnedWindow(window);
  ASSERT_FALSE(dialog.isEmpty()) << "no print dialog";
  EXPECT_TRUE(WaitUntil([&] { return OuterRect(x_, window).contains(OuterRect(x_, dialog)); }))
      << "not over its window";
  // Ten more ticks of 100 ms, however busy the machine.
  const int ticks = pages_.Evaluate(page, "ticks").toInt();
  EXPECT_TRUE(WaitUntil([&] { return pages_.Evaluate(page, "ticks").toInt() >= ticks + 10; },
                        std::chrono::seconds(30)));

  x_.PressKeyIn(dialog, "Return");
  const QString pdf = folder_.home() + "/Downloads/" + print_case.file_name;
  ToolRun text;
  EXPECT_TRUE(WaitUntil([&] {
    text = RunTool("pdftotext", {pdf, "-"});
    return text.output.contains("Prepared for print");
  })) << Downloads().join('|').toStdString()
      << " " << text.output.toStdString();
  EXPECT_TRUE(text.output.contains(print_case.heading)) << text.output.toStdString();
  EXPECT_EQ(Downloads(), QStringList{print_case.file_name});

  EXPECT_TRUE(pages_.WaitFor(page,
                             "events.join() === 'beforeprint,afterprint,beforeprint,"
                             "afterprint'"))
      << Events(page).toStdString();
  EXPECT_FALSE(pages_.Evaluate(page, "document.getElementById('note') !== null").toBool());
  EXPECT_TRUE(shell_->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintToFileTest, testing::ValuesIn(kPrintCases),
                         [](const testing::TestParamInfo<PrintCase>& info) {
                           return std::string(info.param.name);
                         });

// A second print() while the dialog is open opens no second dialog. Escape
// closes it and nothing is written; the page heard the one beforeprint and
// afterprint of each request, and its next print() opens the dialog again.
TEST_F(PrintingTest, EscapeCancelsAndWritesNothing) {
  pages_.Evaluate("index.html", "window.print(); true");
  const QString dialog = WaitForOwnedWindow(main_window_);
  ASSERT_FALSE(dialog.isEmpty()) << "no print dialog";
  // The page hears the second request as it asks.
  pages_.Evaluate("index.html", "window.print(); true");
  EXPECT_TRUE(pages_.WaitFor("index.html",
                             "events.join() === 'beforeprint,afterprint,beforeprint,afterprint'"))
      << Events("index.html").toStdString();
  EXPECT_EQ(shell_->OtherWindows(x_, {main_window_}), QStringList{dialog});

  x_.PressKeyIn(dialog, "Escape");
  EXPECT_TRUE(
      WaitUntil([&] { return !shell_->OtherWindows(x_, {main_window_}).contains(dialog); }));
  EXPECT_EQ(Downloads(), QStringList());
  EXPECT_EQ(Events("index.html"), "beforeprint,afterprint,beforeprint,afterprint");

  pages_.Evaluate("index.html", "window.print(); true");
  EXPECT_FALSE(WaitForOwnedWindow(main_window_).isEmpty()) << "no second dialog";
  EXPECT_TRUE(shell_->IsRunning());
}
