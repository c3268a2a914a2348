// What the process fixes before its own work starts: a launcher may leave
// standard descriptors closed or HOME unset.
#pragma once

namespace korvo::win {

// Opens /dev/null for each of descriptors 0-2 that is closed, so that no file
// or socket opened later takes its number (the X connection would otherwise
// receive the diagnostic lines); makes writes to a standard output pipe
// never wait, and ignores SIGPIPE, so that a reader of standard output that
// stops reading or goes away costs only the lines. Runs from the
// executable's pre-initialisers, before any library's initialiser: system
// calls only.
void PrepareStandardDescriptors(int argc, char** argv, char** environment);

// Sets HOME from the password database when it is unset or empty, so that
// the user's data folders are not made at '/'. Runs before Qt starts.
void SetHomeWhenUnset();

}  // namespace korvo::win
