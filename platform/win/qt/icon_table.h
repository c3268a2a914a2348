// Icon handles: each names a QIcon for the life of the run.
#pragma once

#include <QIcon>

#include "win/windows.h"

namespace korvo::win {

HICON MakeIconHandle(const QIcon& icon);
// The icon of a handle; an empty icon for an unknown one.
QIcon IconFromHandle(HICON icon);

}  // namespace korvo::win
