// The start that end-to-end tests of the built shell share: a display of its
// own with a window manager, the shell in a folder of its own with its DevTools
// open to the test, and the start page loaded in its main window.
#pragma once

#include <QString>
#include <string>

#include "support/shell_process.h"
#include "support/x_session.h"

namespace korvo::test {

class ShellOnDisplay {
 public:
  // Starts the shell on start_page; start's arguments follow the DevTools one.
  explicit ShellOnDisplay(const QString& start_page, const ShellStart& start = {},
                          Desktop desktop = Desktop::kOpenbox);

  // Whether the display came up and the main window showed the start page.
  bool ready() const { return x.IsRunning() && !main_window.isEmpty(); }
  // For the message of a start that was not ready: what the shell said.
  std::string Errors() { return shell.Errors().toStdString(); }

  // Declared in the order they are made: the shell needs all before it.
  XSession x;
  ShellFolder folder;
  ShellPages pages;
  ShellProcess shell;
  const QString main_window;  // empty when the start page never showed
};

}  // namespace korvo::test
