// A page's dialogs, offscreen: what moves their life and what each state
// shows, and the browser's close under dialogs that nest.
#include "qt/page_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "win/nested_loops.h"

namespace {

using korvo::cef::PageDialogs;

// Hands each modal dialog to on_shown once, as it comes to the top.
class DialogWatch {
 public:
  explicit DialogWatch(std::function<void(QDialog*)> on_shown) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, on_shown = std::move(on_shown)] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || seen_.contains(dialog)) return;
      seen_.append(dialog);
      on_shown(dialog);
    });
    timer_.start(1);
  }
  int shown() const { return int(seen_.size()); }

 private:
  QTimer timer_;
  // Guarded: a later dialog may take a gone one's address.
  QList<QPointer<QDialog>> seen_;
};

// Whether asking showed a dialog (which is then answered as cancelled).
bool Shows(const std::function<void()>& ask) {
  const DialogWatch watch([](QDialog* dialog) { dialog->reject(); });
  ask();
  return watch.shown() > 0;
}

enum class Step {
  // An alert shown and closed as the window manager closes it (Alt+F4).
  kAlertClosedByWindowManager,
  // An alert shown and answered with its button.
  kAlertAnswered,
  kShellLoad,
  kBrowserClose,
};

void Take(PageDialogs& dialogs, Step step) {
  switch (step) {
    case Step::kAlertClosedByWindowManager: {
      const DialogWatch watch([](QDialog* dialog) { dialog->close(); });
      dialogs.Alert("closed");
      break;
    }
    case Step::kAlertAnswered: {
      const DialogWatch watch([](QDialog* dialog) { dialog->accept(); });
      dialogs.Alert("answered");
      break;
    }
    case Step::kShellLoad:
      dialogs.ShellLoadStarted();
      break;
    case Step::kBrowserClose:
      dialogs.Close();
      break;
  }
}

// The events of the life and the state they leave, seen in what the next
// message box and file chooser do: Open shows both, Refusing the chooser
// only, Closed neither.
TEST(PageDialogsTest, EventsMoveTheLifeAsTheHeaderSays) {
  using S = Step;
  const struct {
    const char* note;
    std::vector<Step> steps;
    bool shows_message_box;
    bool shows_chooser;
  } cases[] = {
      {"a new page's are open", {}, true, true},
      {"one close stays open", {S::kAlertClosedByWindowManager}, true, true},
      {"Open -> Refusing",
       {S::kAlertClosedByWindowManager, S::kAlertClosedByWindowManager},
       false,
       true},
      {"an answer in between starts the count again",
       {S::kAlertClosedByWindowManager, S::kAlertAnswered, S::kAlertClosedByWindowManager},
       true,
       true},
      {"Refusing -> Open",
       {S::kAlertClosedByWindowManager, S::kAlertClosedByWindowManager, S::kShellLoad},
       true,
       true},
      {"a shell load while open leaves it open", {S::kShellLoad}, true, true},
      {"Open -> Closed", {S::kBrowserClose}, false, false},
      {"Refusing -> Closed",
       {S::kAlertClosedByWindowManager, S::kAlertClosedByWindowManager, S::kBrowserClose},
       false,
       false},
      {"Closed stays closed after a shell load", {S::kBrowserClose, S::kShellLoad}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    PageDialogs dialogs(nullptr);
    for (Step step : c.steps) Take(dialogs, step);
    EXPECT_EQ(Shows([&] { dialogs.Confirm("next"); }), c.shows_message_box);
    EXPECT_EQ(Shows([&] { dialogs.ChooseFiles(QWebEnginePage::FileSelectOpen, {}, {}); }),
              c.shows_chooser);
  }
}

// The page's timer shows an alert while its file chooser is open; the
// browser closes under both, or once the alert was answered. Every dialog
// still open is answered, innermost first, and each returns to its caller.
TEST(PageDialogsTest, CloseAnswersNestedDialogsInnermostFirst) {
  for (const bool alert_answered_first : {false, true}) {
    SCOPED_TRACE(alert_answered_first ? "alert answered first" : "close under the alert");
    PageDialogs dialogs(nullptr);
    std::vector<std::string> returned;
    QObject context;
    const DialogWatch watch([&](QDialog* dialog) {
      if (returned.empty() && dialog->inherits("QFileDialog")) {
        QTimer::singleShot(0, &context, [&] {
          dialogs.Alert("over the chooser");
          returned.push_back("alert");
          if (alert_answered_first) dialogs.Close();
        });
      } else if (alert_answered_first) {
        dialog->accept();
      } else {
        dialogs.Close();
      }
    });
    // A dialog left open would hold the test: it is answered by the window
    // layer after a while, and the test fails.
    bool held = false;
    QTimer::singleShot(10000, &context, [&held] {
      held = true;
      korvo::win::AnswerNestedLoops();
    });

    const QStringList chosen = dialogs.ChooseFiles(QWebEnginePage::FileSelectOpen, {}, {});
    returned.push_back("chooser");
    EXPECT_FALSE(held);
    EXPECT_EQ(returned, (std::vector<std::string>{"alert", "chooser"}));
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(watch.shown(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

}  // namespace
