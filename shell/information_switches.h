// --help and --version, answered as every command-line program answers them:
// on standard output, before the display, the engine, the single-instance
// lock or the profile are touched, so they work anywhere, also while the
// shell runs.
#pragma once

#include <optional>

// When the command line holds --help or --version (the first of them counts),
// writes its answer on standard output and returns the exit status: 0, or 1
// when the answer could not be written. Otherwise nothing, and the program
// starts.
std::optional<int> AnswerInformationSwitch(int argc, char** argv);
