/*
 * Builds the whole start in one initialiser list, each member feeding the next, and blocks in the
 * last one until the main window is found or the wait ends.
 */
#include "support/shell_on_display.h"

namespace korvo::test {
namespace {

ShellStart WithDevTools(const ShellPages& pages, ShellStart start) {
  start.arguments = pages.arguments() + start.arguments;
  return start;
}

}  // namespace

ShellOnDisplay::ShellOnDisplay(const QString& start_page, const ShellStart& start, Desktop desktop)
    : x(desktop),
      folder(KORVO_EXECUTABLE, start_page),
      pages(folder),
      shell(folder, x.display(), WithDevTools(pages, start)),
      main_window(shell.LoadedMainWindow(x)) {}

}  // namespace korvo::test
