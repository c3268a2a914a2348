// Identifiers of the executable's resources.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_KORVO_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_DIALOG_POP 129

// The About command of the main window's system menu.
#define IDM_ABOUTBOX 0x0010
