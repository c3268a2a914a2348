#pragma once

#include "win/afxwin.h"

// The folder of the running executable, ending in '/'. Every path of the
// system is this folder followed by a relative name.
CString ModuleDirectory();

// The start page: the web app's index beside the executable, as a plain path.
CString StartPageAddress();

// The folder part of a path, ending in '/': "/opt/korvo/korvo" gives
// "/opt/korvo/", "/korvo" gives "/", a bare name gives "".
CString DirectoryOfPath(const CString& path);
