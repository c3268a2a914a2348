// The desktop shell: opening files and folders.
#pragma once

#include <string>

#include "win/windows.h"

// Implemented in posix/file_opener.cc.
// Opens the file or folder with the desktop's opener, started detached with an
// argument list (never through a shell). The operation, parameters and
// directory are not used; the result is greater than 32 when the opener was
// started.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters,
                        LPCWSTR directory, int show_command);

// Implemented in qt/downloads_folder.cc.
// The user's downloads folder (the desktop's XDG setting), without a closing
// '/'; created when it is missing.
std::wstring GetDownloadsFolderPath();
