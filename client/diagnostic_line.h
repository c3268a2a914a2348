#pragma once

// Writes "str   =   <text>" and a line feed, then the blank that opens the
// next line, to standard output, and flushes it so no line is lost when the
// process ends at once.
void PrintDiagnosticLine(const char* text);
