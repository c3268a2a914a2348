// The application object: the whole life of the process, from the
// single-instance guard to the runtime's shutdown.
#pragma once

#include "win/afxwin.h"

class CKorvoApp : public CWinApp {
 public:
  CKorvoApp() = default;

  // Runs the system; returns the exit status (0 after a normal run and for a
  // second start).
  int InitInstance() override;
};
