#pragma once

// The texts of the clients' diagnostic lines. Fixed, as the line's form is:
// those who read the program's output look for them.
inline constexpr char kBeforePopupStart[] = "OnBeforePopup START";
inline constexpr char kBeforePopupEnd[] = "OnBeforePopup END";

// Writes "str   =   <text>" and a line feed, then the blank that opens the
// next line, to standard output, and flushes it so no line is lost when the
// process ends at once.
void PrintDiagnosticLine(const char* text);
