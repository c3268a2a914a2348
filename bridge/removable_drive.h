// Opening the removable drive (a USB stick, a memory card) in the desktop's
// file manager.
#pragma once

#include "win/afxwin.h"

// The root of the last removable drive in the drive list, or empty.
CString FindRemovableDrive();

// Opens that drive maximised; does nothing when there is none.
void OpenRemovableDrive();
