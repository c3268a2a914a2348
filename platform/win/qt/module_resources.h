// The resources the application handed down with AfxSetResources: dialog
// templates, strings and icons. Only used on the UI thread.
#pragma once

#include <QIcon>

#include "win/resources.h"

namespace korvo::win {

// Null when the table has no such template (or no table was handed down).
const DialogTemplate* FindDialogTemplate(UINT id);
// The icon of a handle from LoadIconW; an empty icon for an unknown one.
QIcon IconFromHandle(HICON icon);

}  // namespace korvo::win
