/*
 * Compares the arguments with two switches, builds the matching text and passes it to one writer,
 * whose result becomes the exit status. An empty optional tells the caller that neither switch was
 * given. No state is kept between calls.
 */
#include "shell/information_switches.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/module_directory.h"
#include "win/file_names.h"

namespace {

// The start page as the user finds it on disk: the real folder of the
// executable, also when it was started through a link (/usr/bin/korvo).
std::string StartPagePath() { return korvo::win::FileNameFromWide(StartPageAddress()); }

// Built on each call because the page's path follows the executable: /opt/korvo/korvo gives
// /opt/korvo/webapp/index.html.
std::string HelpText() {
  return "Usage: korvo [--about] [CHROMIUM-SWITCH]...\n"
         "Shows the web app " +
         StartPagePath() +
         " in an embedded Chromium,\n"
         "in a borderless window over the desktop; one instance runs per user.\n"
         "\n"
         "  --about    open the About box: the running shell's, else a new shell's\n"
         "  --help     print this help and exit\n"
         "  --version  print the name and version and exit\n"
         "\n"
         "Every other switch reaches Chromium, for example\n"
         "  korvo --remote-debugging-port=9222\n"
         "to inspect the page with DevTools at http://127.0.0.1:9222.\n"
         "\n"
         "More in korvo(1) (man korvo).\n";
}

// Adjacent literals are joined at compile time, so both macros must be string literals.
std::string VersionText() { return KORVO_NAME " " KORVO_VERSION "\n"; }

int WriteToStandardOutput(const std::string& text) {
  // fwrite may only fill the buffer, so a full disk can first show at fflush; without the flush,
  // lost text could still return 0.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "korvo: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> AnswerInformationSwitch(int argc, char** argv) {
  // Starts at 1 to skip the program name; only whole arguments match, so --help=x does not.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return WriteToStandardOutput(HelpText());
    if (std::strcmp(argv[i], "--version") == 0) return WriteToStandardOutput(VersionText());
  }
  return std::nullopt;
}
