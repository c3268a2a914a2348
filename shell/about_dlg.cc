/*
 * Loads the text of the About command before appending anything, so that a missing string leaves
 * no stray separator.
 */
#include "shell/about_dlg.h"

void AddAboutEntry(CWnd* window) {
  CMenu* system_menu = window->GetSystemMenu(FALSE);
  if (!system_menu) return;
  CString about_text;
  about_text.LoadString(IDS_ABOUTBOX);
  if (about_text.IsEmpty()) return;
  system_menu->AppendMenu(MF_SEPARATOR);
  system_menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about_text);
}
