// Lookup in the executable's resource table.
#pragma once

#include "win/resources.h"

namespace korvo::win {

// Null when the table has no such entry.
const DialogTemplate* FindDialogTemplate(UINT id);
const StringResource* FindStringResource(UINT id);
const IconResource* FindIconResource(UINT id);

}  // namespace korvo::win
