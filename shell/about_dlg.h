// The About box, and its entry at the end of the main window's system menu.
#pragma once

#include "resources/resource.h"
#include "win/afxwin.h"

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg() : CDialogEx(IDD_ABOUTBOX, nullptr) {}

  enum { IDD = IDD_ABOUTBOX };
};

// Appends a separator and the About command to the window's system menu; adds
// neither when there is no menu or no menu text.
void AddAboutEntry(CWnd* window);
