/*
 * Puts the caller's text into a fixed frame on standard output.
 */
#include "client/diagnostic_line.h"

#include <cstdio>

void PrintDiagnosticLine(const char* text) {
  std::printf("str   =   %s\n ", text);
  std::fflush(stdout);
}
