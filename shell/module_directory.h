#pragma once

#include "win/afxwin.h"

// The folder of the running executable, ending in '/'. Every path of the
// system is this folder followed by a relative name.
CString ModuleDirectory();

// The relative names beside the executable. Fixed: web apps are shipped as
// webapp/ beside it, users keep what pages stored in Webkit/ across versions,
// and the package's removal script deletes that folder.
inline constexpr wchar_t kStartPageName[] = L"webapp/index.html";
inline constexpr wchar_t kStorageFolderName[] = L"Webkit";

// The start page: the web app's index beside the executable, as a plain path.
CString StartPageAddress();

// The folder part of a path, ending in '/': "/opt/korvo/korvo" gives
// "/opt/korvo/", "/korvo" gives "/", a bare name gives "".
CString DirectoryOfPath(const CString& path);
